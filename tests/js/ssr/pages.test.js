'use strict';
// Same page as the DOM output: every component of the table renders, through SSR output, to the
// HTML that DOM output builds for it, once markers and hydration keys are set aside.
const test = require('node:test');
const assert = require('node:assert');
const dom = require('../dom/harness');
const ssr = require('./harness');
const { pages, normalized } = require('./pages');

const opts = { skip: ssr.unavailable || dom.unavailable || false };

function domPage(source) {
  const { exports, mount } = dom.load(source);
  return normalized(mount(exports.App));
}

function ssrPage(source, options) {
  const { exports, render } = ssr.load(source, options);
  const html = render(exports.App);
  return { html, page: normalized(ssr.parsePage(html).main) };
}

for (const row of pages) {
  test(`same page: ${row.name}`, opts, () => {
    const client = domPage(row.source);
    const server = ssrPage(row.source).page;
    if (row.differs) {
      assert.strictEqual(client, row.differs.dom, `DOM page (${row.differs.reason})`);
      assert.strictEqual(server, row.differs.ssr, `SSR page (${row.differs.reason})`);
      return;
    }
    if (row.page) assert.strictEqual(client, row.page);
    assert.strictEqual(server, client);
    // Hydration keys change nothing else.
    assert.strictEqual(ssrPage(row.source, { hydratable: true }).page, client);
  });
}


'use strict';
// Same page as the DOM output: every component of the table renders, through SSR output, to the
// HTML that DOM output builds for it, once markers and hydration keys are set aside.
const test = require('node:test');
const assert = require('node:assert');
const dom = require('../dom/harness');
const ssr = require('./harness');
const { pages } = require('./pages');

const opts = { skip: ssr.unavailable || dom.unavailable || false };

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr']);

/// The markup of a subtree's children without comments (insertion markers) and hydration keys,
/// each element's attributes in name order (the order carries no meaning, and the DOM output
/// sets some after the template's), adjacent texts as one.
function normalized(root) {
  const text = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const serialize = (node) => {
    let out = '';
    for (const child of node.childNodes) {
      if (child.nodeType === 3) out += text(child.data);
      if (child.nodeType !== 1) continue;
      const tag = child.tagName.toLowerCase();
      const attributes = [...child.attributes]
        .filter((a) => a.name !== 'data-hk')
        .map((a) => ` ${a.name}="${text(a.value).replace(/"/g, '&quot;')}"`)
        .sort();
      out += `<${tag}${attributes.join('')}>`;
      if (!VOID.has(tag)) out += `${serialize(child)}</${tag}>`;
    }
    return out;
  };
  return serialize(root);
}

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
    assert.strictEqual(server, client);
    // Hydration keys change nothing else.
    assert.strictEqual(ssrPage(row.source, { hydratable: true }).page, client);
  });
}

module.exports = { normalized };

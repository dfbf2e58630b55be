'use strict';
// Hydration: with `hydratable` on both sides, the client's `getNextElement` calls claim the
// server's keyed elements one by one, in order. Each claimed element must be the one the client
// builds at that point: same tag and, once both pages are complete, the same content; and every
// key the server wrote must be claimed.
const test = require('node:test');
const assert = require('node:assert');
const dom = require('../dom/harness');
const ssr = require('./harness');
const { pages, normalized } = require('./pages');

const opts = { skip: ssr.unavailable || dom.unavailable || false };

/// Values the client inserts are resolved when the insert runs, as a hydrating runtime does, so
/// elements are claimed in the order the compiled statements run.
function resolveNow(value) {
  while (typeof value === 'function') value = value();
  return Array.isArray(value) ? value.map(resolveNow) : value;
}

function hydrate(source) {
  const server = ssr.load(source, { hydratable: true });
  const html = server.render(server.exports.App);
  const { main } = ssr.parsePage(html);

  const client = dom.load(source, { hydratable: true });
  const { runtime } = client;
  const claims = [];
  const clone = runtime.getNextElement;
  runtime.getNextElement = (template) => {
    const key = String(claims.length);
    const node = clone(template);
    claims.push({ key, server: main.querySelector(`[data-hk="${key}"]`), client: node });
    return node;
  };
  const insert = runtime.insert;
  runtime.insert = (parent, value, marker) => insert(parent, resolveNow(value), marker);
  const page = client.mount(client.exports.App);
  return { html, main, claims, page };
}

const one = (node) => normalized({ childNodes: [node] });

const hydrationPages = [
  ...pages.filter((row) => !row.differs),
  {
    name: 'a lazy hole before components, also in a merged element',
    source: `
      function Box(props) { return <div class="box">{props.children}<Tag n={1}/><p><Tag n={2}/></p></div>; }
      function Tag(props) { return <b>{props.n}</b>; }
      export const App = () => <Box><i>inner</i></Box>;`,
  },
  {
    name: 'an eager component before a lazy hole',
    source: `
      function Tag(props) { return <b>{props.n}</b>; }
      const show = () => true;
      export const App = () => <div><Tag n={1}/>{show() && <i>shown</i>}<Tag n={2}/></div>;`,
  },
  {
    name: 'keyed spread elements with components inside',
    source: `
      function Tag(props) { return <b>{props.n}</b>; }
      const attrs = { title: "t" };
      export const App = () => <section {...attrs}><Tag n={1}/><p>{"x"}<Tag n={2}/></p><span {...attrs}><Tag n={3}/></span></section>;`,
  },
  {
    name: 'components returning fragments and lists',
    source: `
      function Items() { return <>{[1, 2].map((n) => <li>{n}</li>)}<li>last</li></>; }
      export const App = () => <ul><Items/></ul>;`,
  },
];

for (const row of hydrationPages) {
  test(`hydration: ${row.name}`, opts, () => {
    const { main, claims, page } = hydrate(row.source);
    assert.ok(claims.length > 0, 'the client claims elements');
    assert.strictEqual(main.querySelectorAll('[data-hk]').length, claims.length, 'every key is claimed');
    for (const { key, server, client } of claims) {
      assert.ok(server, `the server wrote key ${key}`);
      assert.strictEqual(server.tagName, client.tagName, `key ${key} is on the element the client claims`);
      assert.strictEqual(one(server), one(client), `key ${key} holds what the client built there`);
    }
    assert.strictEqual(normalized(main), normalized(page));
  });
}

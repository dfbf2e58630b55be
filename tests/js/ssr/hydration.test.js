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

/// The subtree as a list of nodes, exactly: each text and comment node apart, attributes in name
/// order without hydration keys.
function shape(node) {
  const out = [];
  for (const child of node.childNodes) {
    if (child.nodeType === 3) out.push(`#text ${JSON.stringify(child.data)}`);
    else if (child.nodeType === 8) out.push(`#comment ${JSON.stringify(child.data)}`);
    else if (child.nodeType === 1) {
      const attributes = [...child.attributes].filter((a) => a.name !== 'data-hk').map((a) => `${a.name}=${JSON.stringify(a.value)}`);
      out.push({ [child.localName]: attributes.sort(), children: shape(child) });
    }
  }
  return out;
}

/// Server HTML in a container of the client's document, hydrated by the runtime's `hydrate`.
function hydrateInPlace(source) {
  const server = ssr.load(source, { hydratable: true });
  const html = server.render(server.exports.App);
  const client = dom.load(source, { hydratable: true });
  const container = client.document.createElement('main');
  client.document.body.appendChild(container);
  container.innerHTML = html;
  const serverElements = new Set(container.querySelectorAll('*'));
  client.runtime.hydrate(client.exports.App, container);
  return { client, container, serverElements };
}

function assertTakenOver(container, serverElements) {
  const now = [...container.querySelectorAll('*')];
  assert.deepStrictEqual(now.filter((el) => !serverElements.has(el)).map((el) => el.localName), [], 'no element is created');
  assert.strictEqual(now.length, serverElements.size, 'every server element stays');
}

// A page whose client sets an element's content anew cannot keep the server's nodes inside it.
for (const row of hydrationPages.filter((r) => !r.setsContent)) {
  test(`hydrate in place: ${row.name}`, opts, () => {
    const { client, container, serverElements } = hydrateInPlace(row.source);
    assertTakenOver(container, serverElements);
    assert.deepStrictEqual(shape(container), shape(client.mount(client.exports.App)));
  });
}

test('hydrate in place: the page updates afterwards, on the server nodes', opts, () => {
  const source = `
    import { createSignal } from "r";
    function Item(props) { return <li class={props.on ? "on" : "off"}>{props.name}</li>; }
    export function App() {
      const [n, setN] = createSignal(1);
      return (
        <div>
          <button onClick={() => setN(n() + 1)}>add</button>
          <p>Count: {n()} of <b>{n() * 2}</b>.</p>
          <ul>{[...Array(n()).keys()].map((i) => <Item name={"item " + i} on={i % 2 === 0}/>)}</ul>
          {n() > 1 && <em>more</em>}
        </div>
      );
    }`;
  const { client, container, serverElements } = hydrateInPlace(source);
  const button = container.querySelector('button');
  const bold = container.querySelector('b');
  client.click(button);
  client.click(button);
  const reference = client.mount(client.exports.App);
  client.click(reference.querySelector('button'));
  client.click(reference.querySelector('button'));
  assert.deepStrictEqual(shape(container), shape(reference));
  assert.strictEqual(container.querySelector('b').textContent, '6');
  assert.ok(button.isConnected && bold.isConnected && container.querySelector('b') === bold, 'the server elements stay');
  assert.strictEqual([...container.querySelectorAll('li')].filter((el) => serverElements.has(el)).length, 0, 'the list was rendered again');
});

test('hydrate in place: server HTML that is not the client page is an error', opts, () => {
  const source = `
    function Tag(props) { return <b>{props.n}</b>; }
    export const App = () => <section><h2>t</h2><Tag n={1}/></section>;`;
  const cases = [
    { html: '<div data-hk="0"><h2>t</h2><b data-hk="1">1</b></div>', error: /key 0 is a <div> on the server, the client claims a <section>/ },
    { html: '<section data-hk="0"><b data-hk="1">1</b></section>', error: /server has nothing where the template has <h2>/ },
    { html: '<section data-hk="0"><h2>t</h2><p>x</p><b data-hk="1">1</b></section>', error: /server has an extra <p>/ },
    { html: '<section data-hk="0"><h2>t</h2></section>', error: /no server element has key 1 \(the client claims a <b>\)/ },
    { html: '<section data-hk="0"><h2>t</h2><b data-hk="1">1</b><i data-hk="2"></i></section>', error: /wrote 3 keys, the client claimed 2/ },
  ];
  for (const { html, error } of cases) {
    const client = dom.load(source, { hydratable: true });
    const container = client.document.createElement('main');
    container.innerHTML = html;
    assert.throws(() => client.runtime.hydrate(client.exports.App, container), error, html);
  }
});

// A JSX prop read through a member access other than `children`, after a lazy `props.children`:
// the server must take its key after the children's, as the client claims it.
test('hydrate in place: a JSX prop after a lazy children hole', opts, () => {
  const { container, serverElements } = hydrateInPlace(`
    function Card(props) { return <section>{props.children}{props.header}</section>; }
    export const App = () => <Card header={<b>h</b>}><i>c</i></Card>;`);
  assertTakenOver(container, serverElements);
});

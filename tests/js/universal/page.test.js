'use strict';
// The same components compiled for the DOM and for a custom renderer show the same page: the
// tree the universal output builds, serialized, equals the DOM the DOM output builds, before
// and after the state changes. Where they differ on purpose, the row says what and why.
const test = require('node:test');
const assert = require('node:assert');
const domHarness = require('../dom/harness');
const { unavailable, load, serialize } = require('./harness');

const opts = { skip: unavailable || false };

// Each source exports App and, where the page changes, `change()`.
const signals = 'import { createSignal } from "r";\n';
const rows = [
  {
    name: 'text with character references',
    source: 'export const App = () => <p title="a &amp; b &copy;">a &amp; b &lt; c&nbsp;d &hellip; &gt; &copy; &#8212; &#xA9; &amp;lt;</p>;',
  },
  {
    name: 'static and dynamic text and attributes',
    source: `${signals}
      export const [name, setName] = createSignal("World");
      export const change = () => setName("there");
      export const App = () => <div id="main" title={name()}>Hello {name()}!<span>{name().length}</span></div>;`,
    // A renderer's prop is applied once: live props go through components (see below).
    differs: { after: '<div id="main" title="World">Hello there!<span>5</span></div>' },
  },
  {
    name: 'quotes and ampersands in values',
    source: `export const App = () => <a href="/q?a=1&amp;b=2" title='say "hi"' data-x={'x & "y" <z>'}>{"<b>not bold</b> & co"}</a>;`,
  },
  {
    name: 'nested and void elements',
    source: `export const App = () => <section><header><h1>Title</h1></header><img src="a.png" alt=""/><br/><input type="text" disabled/><p>end</p></section>;`,
  },
  {
    name: 'tables',
    source: `${signals}
      export const [rows, setRows] = createSignal(["a", "b"]);
      export const change = () => setRows(["c"]);
      export const App = () => <table><thead><tr><th>Name</th></tr></thead><tbody>{rows().map((r) => <tr><td>{r}</td></tr>)}</tbody></table>;`,
  },
  {
    name: 'svg with xlink:href',
    source: `export const App = () => <svg viewBox="0 0 10 10"><use xlink:href={"#icon"}/><circle cx="5" cy="5" r={4}/></svg>;`,
  },
  {
    name: 'components with props and children',
    source: `${signals}
      export const [label, setLabel] = createSignal("one");
      export const change = () => setLabel("two");
      function Card(props) { return <section class="card"><h2>{props.title}</h2>{props.children}</section>; }
      export const App = () => <main><Card title={label()}>body <b>{label()}</b></Card><Card title="static">x</Card></main>;`,
  },
  {
    name: 'conditionals',
    source: `${signals}
      export const [ok, setOk] = createSignal(true);
      export const change = () => setOk(false);
      export const App = () => <div>{ok() ? <b>yes</b> : <i>no</i>}{ok() && <span>shown</span>}{!ok() && "hidden"}</div>;`,
  },
  {
    name: 'lists',
    source: `${signals}
      export const [items, setItems] = createSignal([1, 2, 3]);
      export const change = () => setItems([4]);
      function Item(props) { return <li>item {props.value}</li>; }
      export const App = () => <ul>{items().map((i) => <Item value={i}/>)}</ul>;`,
  },
  {
    name: 'spreads on elements and components',
    source: `
      const attrs = { id: "x", title: "t" };
      function Show(props) { return <span {...props}>{props.a}-{props.b}</span>; }
      export const App = () => <div {...attrs} class="c"><Show {...{ a: 1, b: 2 }} b={3}/></div>;`,
  },
  {
    name: 'fragments returned by components',
    source: `${signals}
      export const [n, setN] = createSignal(1);
      export const change = () => setN(4);
      function List() { return <>a<b>{n()}</b>{n() * 2}</>; }
      export const App = () => <div><List/></div>;`,
  },
  {
    name: 'handlers and refs show no attribute',
    source: `export let seen;
      export const App = () => <div><button type="button" onClick={() => {}}>+</button><p ref={(el) => { seen = el; }}>x</p></div>;`,
  },
  {
    name: 'static styles and classes',
    source: `export const App = () => <div style={{ color: "red", "font-size": "2px" }} class="a b">x</div>;`,
  },
  {
    name: 'values without braces, namespaced attributes and props',
    source: `${signals}
      export const [n, setN] = createSignal(1);
      export const change = () => setN(2);
      function Card(props) { return <section title={props["x:t"]}>{props.icon}{props.children}</section>; }
      export const App = () => <div><svg><use xlink:href="#i"/></svg><Card x:t="t" icon=<b>{n()}</b>>c</Card></div>;`,
  },
  {
    name: 'static values as children',
    source: `const N = 3; export const App = () => <p>{1}{"two"}{N}{1 + 2}{0}{null}{true}{false}{undefined}</p>;`,
  },
];

const domPage = (row, change) => {
  const { exports, mount } = domHarness.load(row.source);
  const root = mount(exports.App);
  const before = serialize([...root.childNodes]);
  if (exports.change) exports.change();
  return { before, after: serialize([...root.childNodes]) };
};

const universalPage = (row) => {
  const { exports, mount } = load(row.source);
  const root = mount(exports.App);
  const before = serialize(root.children);
  if (exports.change) exports.change();
  return { before, after: serialize(root.children) };
};

for (const row of rows) {
  test(`same page: ${row.name}`, opts, () => {
    const expected = domPage(row);
    const actual = universalPage(row);
    assert.strictEqual(actual.before, (row.differs && row.differs.before) || expected.before);
    assert.strictEqual(actual.after, (row.differs && row.differs.after) || expected.after);
    if (row.differs) assert.notStrictEqual(expected.after, actual.after, 'the listed difference is real');
  });
}

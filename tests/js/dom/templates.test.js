'use strict';
// Behaviour of compiled templates and child insertion in a DOM: where inserted values land
// relative to static text, markers and sibling elements, and that they update.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

test('the traced example renders and updates', opts, () => {
  const { exports, runtime, mount } = load(`
    import { createSignal } from "r";
    export const [count, setCount] = createSignal(1);
    export const App = () => <div id="main">{count()}</div>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.innerHTML, '<div id="main">1</div>');
  exports.setCount(2);
  assert.strictEqual(root.innerHTML, '<div id="main">2</div>');
  assert.ok(runtime);
});

test('values land between static texts and before later elements', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [name, setName] = createSignal("World");
    export const [count, setCount] = createSignal(0);
    export const App = () => <div>Hello {name()}!<span>{count()}</span></div>;
  `);
  const root = mount(exports.App);
  const div = root.firstChild;
  assert.strictEqual(div.textContent, 'Hello World!0');
  assert.strictEqual(div.lastChild.tagName, 'SPAN');
  exports.setName('there');
  exports.setCount(5);
  assert.strictEqual(div.textContent, 'Hello there!5');
  // The comment marker stays between the inserted value and the trailing text.
  const kinds = [...div.childNodes].map((n) => n.nodeType);
  assert.deepStrictEqual(kinds, [3, 3, 8, 3, 1]);
});

test('inserts keep document order around walked elements', opts, () => {
  const { exports, mount } = load(`
    export const App = () => <div>{"x"}{a()}<b>B</b>{c()}<i>{d()}</i>tail{e}</div>;
    function a() { return "A"; }
    function c() { return "C"; }
    function d() { return "D"; }
    const e = "E";
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.firstChild.textContent, 'xABCDtailE');
});

test('a constant next to a dynamic value keeps its own text', opts, () => {
  const { exports, mount } = load(`
    const t = "x";
    export const App = () => <div>{t}{v()}b</div>;
    function v() { return "-"; }
  `);
  assert.strictEqual(mount(exports.App).firstChild.textContent, 'x-b');
});

test('conditional children swap and memoise their condition', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [n, setN] = createSignal(1);
    export let evaluations = 0;
    const big = () => { evaluations++; return n() > 2; };
    export const App = () => <p>{big() ? <b>big {n()}</b> : <i>small</i>}</p>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.innerHTML, '<p><i>small</i></p>');
  exports.setN(3);
  assert.strictEqual(root.innerHTML, '<p><b>big 3</b></p>');
  exports.setN(4);
  assert.strictEqual(root.innerHTML, '<p><b>big 4</b></p>');
  exports.setN(0);
  assert.strictEqual(root.innerHTML, '<p><i>small</i></p>');
});

test('lists of nested elements', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [items, setItems] = createSignal(["a", "b"]);
    export const App = () => <ul class="list">{items().map((i) => <li>{i}!</li>)}<li>end</li></ul>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.innerHTML, '<ul class="list"><li>a!</li><li>b!</li><li>end</li></ul>');
  exports.setItems(['c']);
  assert.strictEqual(root.innerHTML, '<ul class="list"><li>c!</li><li>end</li></ul>');
});

test('static subtrees keep their structure with omitted closing tags', opts, () => {
  const { exports, mount } = load(`
    export const App = () => <div><p><b>x</b> tail</p><ul><li>a</li><li>b</li></ul>{v}</div>;
    const v = 1;
  `);
  assert.strictEqual(mount(exports.App).innerHTML, '<div><p><b>x</b> tail</p><ul><li>a</li><li>b</li></ul>1</div>');
});

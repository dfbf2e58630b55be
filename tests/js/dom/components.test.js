'use strict';
// Behaviour of compiled components: props read through getters stay reactive, children render
// where the component puts them, refs receive elements, spreads merge.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

test('components with children and reactive getters', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [label, setLabel] = createSignal("one");
    export let calls = 0;
    function Card(props) {
      calls++;
      return <section><h2>{props.title}</h2>{props.children}</section>;
    }
    export const App = () => <div><Card title={label()}>body <b>{label()}</b></Card><p/></div>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.innerHTML, '<div><section><h2>one</h2>body <b>one</b></section><p></p></div>');
  exports.setLabel('two');
  assert.strictEqual(root.innerHTML, '<div><section><h2>two</h2>body <b>two</b></section><p></p></div>');
  assert.strictEqual(exports.calls, 1, 'the component body runs once');
});

test('spreads merge with later props winning', opts, () => {
  const { exports, mount } = load(`
    function Show(props) { return <span>{props.a}-{props.b}</span>; }
    const base = { a: 1, b: 2 };
    export const App = () => <Show {...base} b={3}/>;
  `);
  assert.strictEqual(mount(exports.App).innerHTML, '<span>1-3</span>');
});

test('component and element refs receive their elements', opts, () => {
  const { exports, mount } = load(`
    export let inner, outer, viaCall;
    function Box(props) { return <div ref={props.ref} class="box"/>; }
    const collect = () => (el) => { viaCall = el; };
    export const App = () => <main><Box ref={inner}/><Box ref={collect()}/><p ref={outer}>x</p></main>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(exports.inner.className, 'box');
  assert.strictEqual(exports.viaCall.className, 'box');
  assert.notStrictEqual(exports.inner, exports.viaCall);
  assert.strictEqual(exports.outer.tagName, 'P');
  assert.ok(root.contains(exports.outer));
});

test('fragments render all their children', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [n, setN] = createSignal(1);
    function List() { return <>a<b>{n()}</b>{n() * 2}</>; }
    export const App = () => <div><List/></div>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(root.innerHTML, '<div>a<b>1</b>2</div>');
  exports.setN(4);
  assert.strictEqual(root.innerHTML, '<div>a<b>4</b>8</div>');
});

test('this in props of class methods reads the instance', opts, () => {
  const { exports, mount } = load(`
    function Show(props) { return <i>{props.v}</i>; }
    class View { constructor() { this.v = "inst"; } render() { return <Show v={this.v}/>; } }
    export const App = () => new View().render();
  `);
  assert.strictEqual(mount(exports.App).innerHTML, '<i>inst</i>');
});

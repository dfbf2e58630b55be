'use strict';
// Behaviour of components in SSR output: props read through getters are evaluated when the
// component reads them, `this` in props reads the enclosing instance, spreads merge lazily.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

test('getter props and children are read when the component asks', opts, () => {
  const { exports, render } = load(`
    export const reads = [];
    const state = { get title() { reads.push("title"); return "T"; }, get unused() { reads.push("unused"); return 0; } };
    function Card(props) { return <section><h1>{props.title}</h1>{props.children}{props.children}</section>; }
    export const App = () => <Card title={state.title} other={state.unused}><b>{state.title}</b></Card>;
  `);
  assert.strictEqual(render(exports.App), '<section><h1>T</h1><b>T</b><b>T</b></section>');
  // Member reads are getters: `other` is never read, `title` once per read, the children's
  // `state.title` each time the children are rendered.
  assert.deepStrictEqual(exports.reads, ['title', 'title', 'title']);
});

test('this in props and children of class methods reads the instance', opts, () => {
  const { exports, render } = load(`
    function Show(props) { return <i title={props.t}>{props.v}{props.children}</i>; }
    class View {
      constructor() { this.v = "inst"; this.t = "tt"; }
      render() { return <Show v={this.v} t={this.t}><b>{this.v}</b></Show>; }
      list() { return [1].map(() => <Show v={this.v} t="l"/>); }
    }
    export const App = () => [new View().render(), new View().list()];
  `);
  assert.strictEqual(render(exports.App), '<i title="tt">inst<b>inst</b></i><i title="l">inst</i>');
});

test('spreads merge with later props winning, calls read lazily', opts, () => {
  const { exports, render } = load(`
    export let calls = 0;
    const getProps = () => { calls++; return { a: "g", b: "g" }; };
    function Show(props) { return <span>{props.a}-{props.b}</span>; }
    export const App = () => <div><Show {...getProps()} b="own"/><Show {...{ a: 1 }} a={2}/></div>;
  `);
  assert.strictEqual(render(exports.App), '<div><span>g-own</span><span>2-</span></div>');
  assert.ok(exports.calls >= 1);
});

test('components compose: fragments, lists and nested components', opts, () => {
  const { exports, render } = load(`
    function Item(props) { return <li class={props.on ? "on" : "off"}>{props.children}</li>; }
    function List(props) { return <ul>{props.items.map((x, i) => <Item on={i === 0}>{x}</Item>)}</ul>; }
    function Page() { return <><h1>Title</h1><List items={["a", "<b>"]}/></>; }
    export const App = () => <main><Page/></main>;
  `);
  assert.strictEqual(render(exports.App), '<main><h1>Title</h1><ul><li class="on">a</li><li class="off">&lt;b></li></ul></main>');
});

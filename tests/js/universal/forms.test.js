'use strict';
// JSX forms that mean a plainer form build, on the in-memory renderer, the tree their plain
// counterpart builds: an attribute value without braces is the element in braces (a native
// element's prop and a component's), a component's namespaced attribute is a prop under its
// whole name, and `<this/>` and `<this.Item/>` call the enclosing `this` as other modes do. In
// dynamic mode the same forms compile beside the DOM side.
const test = require('node:test');
const assert = require('node:assert');
const esbuild = require('esbuild');
const { transform } = require('../../..');
const { unavailable, load, serialize } = require('./harness');

const opts = { skip: unavailable || false };

const prelude = `
  import { createSignal } from "r";
  export const [n, setN] = createSignal(1);
  function Card(props) { return <card>{props.icon}|{props.children}</card>; }
  function Named(props) { return <text>{props["on:go"]}/{props["xlink:href"]}/{String(props["x:y"])}</text>; }
`;

/// Mounts `App` of both sources: the trees match now and after `n` changes; returns the first.
function sameTree(form, plain) {
  const a = load(prelude + form);
  const b = load(prelude + plain);
  const rootA = a.mount(a.exports.App);
  const rootB = b.mount(b.exports.App);
  assert.strictEqual(serialize(rootA.children), serialize(rootB.children), 'first render');
  a.exports.setN(2);
  b.exports.setN(2);
  assert.strictEqual(serialize(rootA.children), serialize(rootB.children), 'after an update');
  return serialize(rootA.children);
}

test('an attribute value without braces is the element in braces', opts, () => {
  const tree = sameTree(
    `export const App = () => <view label=<text/>><Card icon=<b>{n()}</b>>c</Card><Card icon=<>x{n()}</>/></view>;`,
    `export const App = () => <view label={<text/>}><Card icon={<b>{n()}</b>}>c</Card><Card icon={<>x{n()}</>}/></view>;`,
  );
  assert.strictEqual(tree, '<view label="[object Object]"><card><b>2</b>|c</card><card>x2|</card></view>');
  sameTree(`export const App = () => <view {...{ id: "v" }} label=<></>/>;`, `export const App = () => <view {...{ id: "v" }} label={<></>}/>;`);
});

test('a component gets namespaced attributes as props under the whole name', opts, () => {
  const tree = sameTree(
    `export const App = () => <view><Named on:go="g" xlink:href={"#" + n()} x:y/></view>;`,
    `export const App = () => <view><Named {...{ "on:go": "g", get "xlink:href"() { return "#" + n(); }, "x:y": true }}/></view>;`,
  );
  assert.strictEqual(tree, '<view><text>g/#2/true</text></view>');
});

test('<this/> and <this.Item/> call the enclosing this', opts, () => {
  const tree = sameTree(
    `class Panel {
       Item = (props) => <item k={props.k}/>;
       render() { return <view><this.Item k={n()}/>{<this.Item k="b"/>}</view>; }
     }
     function Self(props) { return <self v={props.v}/>; }
     Self.prototype.tree = function () { return <box><this v="s"/></box>; };
     export const App = () => <root>{new Panel().render()}{Self.prototype.tree.call(Self)}</root>;`,
    `class Panel {
       Item = (props) => <item k={props.k}/>;
       render() { const I = this.Item; return <view><I k={n()}/>{<I k="b"/>}</view>; }
     }
     function Self(props) { return <self v={props.v}/>; }
     Self.prototype.tree = function () { const S = this; return <box><S v="s"/></box>; };
     export const App = () => <root>{new Panel().render()}{Self.prototype.tree.call(Self)}</root>;`,
  );
  assert.strictEqual(tree, '<root><view><item k="1"></item><item k="b"></item></view><box><self v="s"></self></box></root>');
});

test('the forms that used to fail compile in universal and dynamic mode', opts, () => {
  const sources = [
    'class A { m() { return <this.Item/>; } }',
    'const a = <view>{<this/>}</view>;',
    'const a = 1;\nconst b = <view label=<text/>/>;',
    'const b = <Comp label=<></>/>;',
    'foo(<view><Comp a:b="1"/></view>);',
    'const a = <view><div/><Comp x:y="1"/></view>;',
  ];
  for (const source of sources) {
    for (const options of [{ generate: 'universal' }, { generate: 'dynamic', renderers: [{ name: 'dom', moduleName: 'r-dom', elements: ['div'] }] }]) {
      const { code } = transform(source, { moduleName: 'r', filename: 'a.jsx', ...options });
      // No JSX is left: the module reads as plain JavaScript.
      assert.doesNotThrow(() => esbuild.transformSync(code, { loader: 'js', format: 'esm' }), source);
    }
  }
});

'use strict';
// Dynamic mode run with both runtimes side by side: the tags of the "dom" renderer become real
// DOM nodes (cloned templates, delegated events) inside the custom renderer's tree, and one
// signal drives both.
const test = require('node:test');
const assert = require('node:assert');
const { transform } = require('../../..');
const { unavailable, load, serialize } = require('./harness');

const opts = { skip: unavailable || false };
const dom = (elements, moduleName = 'r-dom') => ({ generate: 'dynamic', renderers: [{ name: 'dom', moduleName, elements }] });

test('a DOM island inside a custom tree renders, updates and takes delegated clicks', opts, () => {
  const { exports, mount, click, overlay, code } = load(
    `
    import { createSignal } from "r";
    export const [count, setCount] = createSignal(0);
    function Badge(props) { return <badge value={props.n}>{props.n}</badge>; }
    export const App = () => (
      <scene>
        <label>{count()}</label>
        <div class="hud">
          <button onClick={() => setCount(count() + 1)}>+</button>
          <span>{count()}</span>
        </div>
        <Badge n={count()}/>
      </scene>
    );
  `,
    dom(['div', 'button', 'span']),
  );
  assert.match(code, /_\$createElement2\("scene"\)/);
  assert.match(code, /_\$template\(`<div class=hud><button>\+<\/button><span>`\)/);
  assert.match(code, /_\$delegateEvents\(\["click"\]\);\s*$/);
  const root = mount(exports.App);
  const [scene] = root.children;
  const island = scene.children[1];
  assert.strictEqual(island.nodeType, 1, 'the claimed subtree is a real DOM element');
  assert.strictEqual(island.parentNode, overlay);
  const show = () => serialize(root.children);
  assert.strictEqual(show(), '<scene><label>0</label><div class="hud"><button>+</button><span>0</span></div><badge value="0">0</badge></scene>');
  click(island.querySelector('button'));
  click(island.querySelector('button'));
  assert.strictEqual(exports.count(), 2, 'the delegated handler ran');
  // Only the badge's text follows: its `value` prop was applied once.
  assert.strictEqual(show(), '<scene><label>2</label><div class="hud"><button>+</button><span>2</span></div><badge value="0">2</badge></scene>');
});

test('components inside a DOM island and islands inside components', opts, () => {
  const { exports, mount } = load(
    `
    import { createSignal } from "r";
    export const [name, setName] = createSignal("a");
    function Title(props) { return <h1>{props.text}</h1>; }
    function Panel(props) { return <panel>{props.children}</panel>; }
    export const App = () => <Panel><div><Title text={name()}/><p>{name()}!</p></div>{name()}</Panel>;
  `,
    dom(['div', 'h1', 'p']),
  );
  const root = mount(exports.App);
  assert.strictEqual(serialize(root.children), '<panel><div><h1>a</h1><p>a!</p></div>a</panel>');
  exports.setName('b');
  assert.strictEqual(serialize(root.children), '<panel><div><h1>b</h1><p>b!</p></div>b</panel>');
});

test('without a renderer named exactly "dom" the output is the universal output', opts, () => {
  const source = 'const a = <view><div class="x">{y}</div></view>;';
  const universal = transform(source, { moduleName: 'r', generate: 'universal' }).code;
  for (const renderers of [undefined, [], [{ name: 'DOM', elements: ['div'] }], [{ name: 'canvas', elements: ['div'] }]]) {
    assert.strictEqual(transform(source, { moduleName: 'r', generate: 'dynamic', renderers }).code, universal);
  }
});

test('only the first "dom" renderer counts; its module name defaults to the top-level one', opts, () => {
  const source = 'const a = <view><div/><span/></view>;';
  const code = transform(source, {
    moduleName: 'r',
    generate: 'dynamic',
    renderers: [{ name: 'dom', elements: ['div'] }, { name: 'dom', moduleName: 'x', elements: ['span'] }],
  }).code;
  assert.match(code, /import \{ template as _\$template \} from "r";/);
  assert.match(code, /_\$createElement2\("span"\)/);
  assert.doesNotMatch(code, /"x"/);
  // The universal imports come first, then the DOM side's, then its templates.
  const order = [...code.matchAll(/import \{ [\w$]+ as ([\w$]+) \}/g)].map((m) => m[1]);
  assert.deepStrictEqual(order, ['_$insertNode2', '_$createElement2', '_$template']);
});

test('errors of both sides end the call with nothing printed', opts, () => {
  const rows = [
    ['const a = <view><div><p data:x="1"/></div></view>;', 'GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet'],
    ['const a = <div>{f(<Comp>{<i on:x="1"/>}</Comp>)}</div>;', 'GenericFailure, An on: or oncapture: listener must be an expression in braces'],
  ];
  for (const [source, message] of rows) {
    let result;
    let error;
    try {
      result = transform(source, { moduleName: 'r', ...dom(['div']) });
    } catch (err) {
      error = err;
    }
    assert.strictEqual(result, undefined, source);
    assert.strictEqual(error && error.message, message, source);
  }
});

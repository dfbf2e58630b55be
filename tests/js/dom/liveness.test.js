'use strict';
// Every value the DOM output applies to a node follows the state it reads: class toggles,
// classList, prop: assignments, namespaced attributes, style entries and child properties, each
// beside its static counterpart, which is applied once. Child properties take effect at any
// depth, and a handler wired through the delegated addEvent fallback still hears its event.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

const rows = [
  {
    name: 'class object toggles follow their conditions',
    source: `
      export const [size, setSize] = createSignal(1);
      export const App = () => <main><p class={{ big: size() > 2, base: true }}>x</p><i class={{ on: true, off: false }}/></main>;`,
    run({ root, exports }) {
      const [p, i] = root.firstChild.children;
      assert.strictEqual(p.className, 'base');
      exports.setSize(3);
      assert.strictEqual(p.className, 'base big');
      exports.setSize(1);
      assert.strictEqual(p.className, 'base');
      assert.strictEqual(i.className, 'on');
    },
  },
  {
    name: 'classList objects toggle like class objects; other values set the class',
    source: `
      export const [done, setDone] = createSignal(false);
      export const App = () => <ul><li classList={{ done: done() }}>a</li><li classList={{ fixed: true }}>b</li><li classList="x y">c</li></ul>;`,
    run({ root, exports }) {
      const [live, fixed, text] = root.firstChild.children;
      assert.strictEqual(live.className, '');
      assert.strictEqual(live.hasAttribute('classList'), false);
      exports.setDone(true);
      assert.strictEqual(live.className, 'done');
      exports.setDone(false);
      assert.strictEqual(live.className, '');
      assert.strictEqual(fixed.className, 'fixed');
      assert.strictEqual(text.className, 'x y');
      assert.strictEqual(text.hasAttribute('classList'), false);
    },
  },
  {
    name: 'children on an element is live content; a static className sets the class',
    source: `
      export const [count, setCount] = createSignal(1);
      export const App = () => <main><p children={count()} className="n"/><b><i children={count()}/></b></main>;`,
    run({ root, exports }) {
      const [p, b] = root.firstChild.children;
      assert.strictEqual(p.className, 'n');
      assert.strictEqual(p.textContent, '1');
      exports.setCount(2);
      assert.strictEqual(p.textContent, '2');
      assert.strictEqual(b.firstChild.textContent, '2');
    },
  },
  {
    name: 'a toggle key may name several classes',
    source: `
      export const [on, setOn] = createSignal(false);
      export const App = () => <p class={{ "btn primary": on(), " solo ": true }}/>;`,
    run({ root, exports }) {
      const p = root.firstChild;
      assert.strictEqual(p.className, 'solo');
      exports.setOn(true);
      assert.strictEqual(p.className, 'solo btn primary');
      exports.setOn(false);
      assert.strictEqual(p.className, 'solo');
    },
  },
  {
    name: 'prop: assignments follow their values',
    source: `
      export const [v, setV] = createSignal("a");
      export const App = () => <form><input prop:value={v()}/><input prop:value="fixed"/></form>;`,
    run({ root, exports }) {
      const [live, fixed] = root.firstChild.children;
      assert.strictEqual(live.value, 'a');
      exports.setV('b');
      assert.strictEqual(live.value, 'b');
      assert.strictEqual(fixed.value, 'fixed');
    },
  },
  {
    name: 'namespaced attributes follow their values',
    source: `
      export const [icon, setIcon] = createSignal("#a");
      export const App = () => <svg><use xlink:href={icon()}/><use xlink:href={"#fixed"}/></svg>;`,
    run({ root, exports }) {
      const [live, fixed] = root.firstChild.children;
      assert.strictEqual(live.getAttribute('xlink:href'), '#a');
      exports.setIcon('#b');
      assert.strictEqual(live.getAttribute('xlink:href'), '#b');
      assert.strictEqual(fixed.getAttribute('xlink:href'), '#fixed');
    },
  },
  {
    name: 'style entries follow their values',
    source: `
      export const [tone, setTone] = createSignal("red");
      export const [w, setW] = createSignal(1);
      export const App = () => <div style={{ color: tone(), width: \`\${w()}px\`, top: 0 }}/>;`,
    run({ root, exports }) {
      const div = root.firstChild;
      assert.strictEqual(div.style.getPropertyValue('color'), 'red');
      assert.strictEqual(div.style.getPropertyValue('width'), '1px');
      exports.setTone('blue');
      exports.setW(2);
      assert.strictEqual(div.style.getPropertyValue('color'), 'blue');
      assert.strictEqual(div.style.getPropertyValue('width'), '2px');
      assert.strictEqual(div.style.getPropertyValue('top'), '0');
    },
  },
  {
    name: 'child properties of nested elements are set, not written as attributes',
    source: `
      export const [a, setA] = createSignal("1");
      export const [html, setHtml] = createSignal("<b>b</b>");
      export const App = () => <div>{a()}<p innerHTML="<em>x</em>"/><ul><li textContent="t"/><li innerHTML={html()}/></ul></div>;`,
    run({ root, exports }) {
      const div = root.firstChild;
      const p = div.querySelector('p');
      assert.strictEqual(p.innerHTML, '<em>x</em>');
      assert.strictEqual(p.hasAttribute('innerHTML'), false);
      const [fixed, live] = div.querySelectorAll('li');
      assert.strictEqual(fixed.textContent, 't');
      assert.strictEqual(fixed.hasAttribute('textContent'), false);
      assert.strictEqual(live.innerHTML, '<b>b</b>');
      exports.setHtml('<i>i</i>');
      assert.strictEqual(live.innerHTML, '<i>i</i>');
      exports.setA('2');
      assert.strictEqual(div.firstChild.textContent, '2');
    },
  },
  {
    name: 'the delegated addEvent fallback is heard without any other delegated click',
    source: `
      export const [count, setCount] = createSignal(0);
      const Counter = (props) => <button onClick={props.onInc}>{count()}</button>;
      export const App = () => <Counter onInc={() => setCount((n) => n + 1)}/>;`,
    run({ root, click }) {
      const button = root.firstChild;
      click(button);
      click(button);
      assert.strictEqual(button.textContent, '2');
    },
  },
];

for (const row of rows) {
  test(row.name, opts, () => {
    const ctx = load(`import { createSignal } from "r";\n${row.source}`);
    ctx.root = ctx.mount(ctx.exports.App);
    row.run(ctx);
  });
}

test('values without effects are applied once', opts, () => {
  const { exports, mount } = load(
    `import { createSignal } from "r";
    export const [on, setOn] = createSignal(false);
    export const App = () => <p class={{ on: on() }} prop:title={on() ? "yes" : "no"} style={{ color: on() ? "red" : "blue" }}/>;`,
    { effectWrapper: false },
  );
  const p = mount(exports.App).firstChild;
  exports.setOn(true);
  assert.strictEqual(p.className, '');
  assert.strictEqual(p.title, 'no');
  assert.strictEqual(p.style.getPropertyValue('color'), 'blue');
});

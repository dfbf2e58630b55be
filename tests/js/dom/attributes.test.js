'use strict';
// Behaviour of compiled attributes: delegated events with data, effects on attributes, class
// toggles, styles, and spreads on native elements.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

test('a delegated click calls its handler with data', opts, () => {
  const { exports, mount, click } = load(`
    export const seen = [];
    const select = (id, e) => seen.push([id, e.type]);
    const items = [{ id: 7 }];
    export const App = () => <div><button onClick={[select, items[0].id]}>go</button><span onClick={() => seen.push("span")}>s</span></div>;
  `);
  const root = mount(exports.App);
  // `items[0].id` is a static member access on the outside, so the pair is delegated with data.
  click(root.querySelector('button'));
  click(root.querySelector('span'));
  assert.deepStrictEqual(exports.seen, [[7, 'click'], 'span']);
});

test('delegated handlers with static data and non-delegated listeners', opts, () => {
  const { exports, mount, click, window } = load(`
    export const seen = [];
    const pick = (id, e) => seen.push(id);
    function onScroll(e) { seen.push("scroll"); }
    export const App = () => <p onClick={[pick, "p"]} onScroll={onScroll}>x</p>;
  `);
  const root = mount(exports.App);
  click(root.firstChild);
  root.firstChild.dispatchEvent(new window.Event('scroll'));
  assert.deepStrictEqual(exports.seen, ['p', 'scroll']);
});

test('effects update attributes, properties, classes and styles', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [on, setOn] = createSignal(false);
    export const [title, setTitle] = createSignal("a");
    export const App = () => <div title={title()} class={["base", { active: on(), fixed: true }]}
      style={{ color: on() ? "red" : "blue", top: 0 }}><input value={title()}/></div>;
  `);
  const root = mount(exports.App);
  const div = root.firstChild;
  assert.strictEqual(div.getAttribute('title'), 'a');
  assert.strictEqual(div.className, 'base fixed');
  assert.strictEqual(div.style.getPropertyValue('color'), 'blue');
  assert.strictEqual(div.firstChild.value, 'a');
  exports.setOn(true);
  exports.setTitle('b');
  assert.strictEqual(div.getAttribute('title'), 'b');
  assert.strictEqual(div.classList.contains('active'), true);
  assert.strictEqual(div.style.getPropertyValue('color'), 'red');
  assert.strictEqual(div.firstChild.value, 'b');
  exports.setOn(false);
  assert.strictEqual(div.classList.contains('active'), false);
});

test('a spread applies attributes and events', opts, () => {
  const { exports, mount, click } = load(`
    export const seen = [];
    const props = { id: "x", "data-k": "v", onClick: () => seen.push("hit") };
    export const App = () => <button {...props} class={"c"}>b</button>;
  `);
  const root = mount(exports.App);
  const button = root.firstChild;
  assert.strictEqual(button.id, 'x');
  assert.strictEqual(button.getAttribute('data-k'), 'v');
  assert.strictEqual(button.className, 'c');
  click(button);
  assert.deepStrictEqual(exports.seen, ['hit']);
});

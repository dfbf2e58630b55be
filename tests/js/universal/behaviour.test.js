'use strict';
// Behaviour of universal output run on the in-memory renderer: what follows a signal and what is
// applied once, components and their props, `this` in props.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load, serialize } = require('./harness');

const opts = { skip: unavailable || false };

test('a dynamic child and a component prop follow a signal', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [count, setCount] = createSignal(1);
    export let renders = 0;
    function Counter(props) { renders++; return <text>value {props.value}</text>; }
    export const App = () => <view>{count()}|{count() * 2}|<Counter value={count()}/></view>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(serialize(root.children), '<view>1|2|<text>value 1</text></view>');
  exports.setCount(5);
  assert.strictEqual(serialize(root.children), '<view>5|10|<text>value 5</text></view>');
  assert.strictEqual(exports.renders, 1, 'the component body runs once; its prop is read through a getter');
});

test('a setProp value is applied once; a component passes it on live', opts, () => {
  const { exports, mount, renderer } = load(`
    import { createSignal } from "r";
    export const [size, setSize] = createSignal(1);
    function Box(props) { return <box size={props.size}/>; }
    function LiveBox(props) {
      const el = <box/>;
      // A component that wants a live prop reads it in its own effect.
      effect(() => props.size, (v) => setProp(el, "size", v));
      return el;
    }
    import { effect, setProp } from "r";
    export const App = () => <view><box size={size()}/><Box size={size()}/><LiveBox size={size()}/></view>;
  `);
  const root = mount(exports.App);
  const [plain, viaComponent, live] = root.children[0].children;
  assert.strictEqual(plain.props.size, 1);
  exports.setSize(2);
  assert.strictEqual(plain.props.size, 1, 'setProp ran once, with the value of its time');
  assert.strictEqual(viaComponent.props.size, 1, 'a component passing the prop to setProp applies it once too');
  assert.strictEqual(live.props.size, 2, 'the getter prop is live where the component tracks it');
  assert.strictEqual(renderer.propLog.filter((e) => e.node === plain).length, 1);
});

test('setProp passes values as written, spread props as merged', opts, () => {
  const { exports, mount } = load(`
    const p = { a: 1, b: "x" };
    export const App = () => <view><box n={2} off={false} on nothing={null} t="a &amp; b" s={"a" + 1}/><box {...p} b="y" c={[1]}>k</box></view>;
  `);
  const [first, second] = mount(exports.App).children[0].children;
  assert.deepStrictEqual(first.props, { n: 2, off: false, on: true, nothing: null, t: 'a & b', s: 'a1' });
  assert.deepStrictEqual(second.props, { a: 1, b: 'y', c: [1] });
  assert.strictEqual(serialize(second.children), 'k');
});

test('conditional and list children rebuild when their signal changes', opts, () => {
  const { exports, mount } = load(`
    import { createSignal } from "r";
    export const [items, setItems] = createSignal(["a"]);
    export const [open, setOpen] = createSignal(false);
    const store = { get items() { return items(); } };
    export const App = () => <list>{open() && <panel>{items().length}</panel>}{items().map((i) => <item>{i}</item>)}{...store.items}</list>;
  `);
  const root = mount(exports.App);
  assert.strictEqual(serialize(root.children), '<list><item>a</item>a</list>');
  exports.setItems(['a', 'b']);
  exports.setOpen(true);
  assert.strictEqual(serialize(root.children), '<list><panel>2</panel><item>a</item><item>b</item>ab</list>');
});

test('this in component props and children reads the receiver, not the props object', opts, () => {
  const { exports, mount } = load(`
    function Show(props) { return <text>{props.v}/{props.children}</text>; }
    class View {
      constructor() { this.v = "inst"; this.c = "kid"; }
      render() { return <Show v={this.v}>{this.c}<tag k={this.v}/></Show>; }
      arrow = () => <Show v={this.c}/>;
    }
    export const App = () => { const v = new View(); return <view>{v.render()}{v.arrow()}</view>; };
  `);
  assert.strictEqual(serialize(mount(exports.App).children), '<view><text>inst/kid<tag k="inst"></tag></text><text>kid/</text></view>');
});

test('builtIns components come from the renderer module', opts, () => {
  const { code } = load('export const App = () => <Portal/>;', { builtIns: ['Portal'] });
  assert.match(code, /import \{ Portal as _\$Portal \} from "r";/);
});

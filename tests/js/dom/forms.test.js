'use strict';
// JSX forms that mean a plainer form render the page their plain counterpart renders: an
// element attribute value without braces means the element in braces, a fragment's children
// stand in place, a static namespaced attribute is the attribute in its namespace, and `on:`,
// `oncapture:`, `attr:` and `use:` do on the node what their hand-written counterparts do.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

// The module both sources share: signals to drive updates and two small components.
const prelude = `
  import { createSignal } from "r";
  export const [n, setN] = createSignal(1);
  export const [flag, setFlag] = createSignal(true);
  function Card(props) { return <section><h2>{props.icon}</h2>{props.children}</section>; }
  function Pair(props) { return <p>{props.left}|{props.right}</p>; }
`;

/// Mounts `App` of both sources and checks the pages match now and after each update.
function samePage(form, plain, updates = [(e) => e.setN(2), (e) => e.setFlag(false), (e) => e.setN(3)]) {
  const a = load(prelude + form);
  const b = load(prelude + plain);
  const rootA = a.mount(a.exports.App);
  const rootB = b.mount(b.exports.App);
  assert.strictEqual(rootA.innerHTML, rootB.innerHTML, 'first render');
  for (const update of updates) {
    update(a.exports);
    update(b.exports);
    assert.strictEqual(rootA.innerHTML, rootB.innerHTML, `after ${update}`);
  }
  return [a, b, rootA];
}

test('an element attribute value without braces is the element in braces', opts, () => {
  const [, , root] = samePage(
    `export const App = () => <div><Card icon=<b>{n()}</b>>c</Card><Pair left=<i>{n()}</i> right=<>x{flag() ? "y" : "z"}</>/></div>;`,
    `export const App = () => <div><Card icon={<b>{n()}</b>}>c</Card><Pair left={<i>{n()}</i>} right={<>x{flag() ? "y" : "z"}</>}/></div>;`,
  );
  assert.strictEqual(root.innerHTML, '<div><section><h2><b>3</b></h2>c</section><p><i>3</i>|xz</p></div>');
});

test('a fragment among native children contributes its children in place', opts, () => {
  const [, , root] = samePage(
    `export const App = () => <ul>{n()}<><li>a</li>{flag() && <li>b</li>}<>{n() * 10}</></>tail<></></ul>;`,
    `export const App = () => <ul>{n()}<li>a</li>{flag() && <li>b</li>}{n() * 10}tail</ul>;`,
  );
  assert.strictEqual(root.innerHTML, '<ul>3<li>a</li>30tail</ul>');
});

test('a fragment among component children contributes its children in place', opts, () => {
  samePage(
    `export const App = () => <Card icon="i">lead<>x<b>{n()}</b>{flag() ? "on" : "off"}</></Card>;`,
    `export const App = () => <Card icon="i">lead{"x"}<b>{n()}</b>{flag() ? "on" : "off"}</Card>;`,
  );
  samePage(`export const App = () => <Card><>{n()}</></Card>;`, `export const App = () => <Card>{n()}</Card>;`);
});

test('a spread child of a fragment renders its list as the list in braces does', opts, () => {
  samePage(
    `const items = () => Array.from({ length: n() }, (_, i) => i);
     export const App = () => <div>{<>a{...items()}</>}</div>;`,
    `const items = () => Array.from({ length: n() }, (_, i) => i);
     export const App = () => <div>{<>a{items()}</>}</div>;`,
  );
});

test('a static namespaced attribute is the attribute in its namespace', opts, () => {
  const [a, , root] = samePage(
    `export const App = () => <div><svg><use xlink:href="#star"/></svg><use xlink:href="#moon"/></div>;`,
    `export const App = () => <div><svg><use xlink:href={"#star"}/></svg><use xlink:href={"#moon"}/></div>;`,
    [],
  );
  // Inside svg the attribute is template markup; a `use` of a template of its own gets it from
  // setAttributeNS.
  assert.match(a.code, /<svg><use xlink:href=#star>/);
  assert.match(a.code, /_\$setAttributeNS\(_el\$\d*, "http:\/\/www\.w3\.org\/1999\/xlink", "xlink:href", "#moon"\)/);
  const uses = root.querySelectorAll('use');
  assert.deepStrictEqual([...uses].map((u) => u.getAttribute('xlink:href')), ['#star', '#moon']);
});

test('on: listens under the exact event name, as addEventListener does', opts, () => {
  const source = (attribute) => `
    export const seen = [];
    const record = (e) => seen.push(e.type);
    const pick = (id, e) => seen.push(id + ":" + e.type);
    export const App = () => <div><b ${attribute}/><i on:ping={[pick, 7]}/></div>;
  `;
  const run = ({ exports, mount, window }) => {
    const root = mount(exports.App);
    for (const type of ['myEvent', 'myevent', 'click']) root.querySelector('b').dispatchEvent(new window.Event(type));
    root.querySelector('i').dispatchEvent(new window.Event('ping'));
    return exports.seen;
  };
  const form = run(load(source('on:myEvent={record} on:click={record}')));
  const plain = run(load(source('ref={(el) => { el.addEventListener("myEvent", record); el.addEventListener("click", record); }}')));
  assert.deepStrictEqual(form, ['myEvent', 'click', '7:ping']);
  assert.deepStrictEqual(form, plain);
});

test('oncapture: adds the listener for the capture phase', opts, () => {
  const source = (attribute) => `
    export const seen = [];
    const record = (e) => seen.push(e.type);
    export const App = () => <section><div ${attribute}><b/></div></section>;
  `;
  // The test DOM runs capture listeners with the others, so the registration is what is
  // compared: the same event name, listener and capture flag.
  const run = (loaded) => {
    const registered = [];
    const proto = Object.getPrototypeOf(loaded.document.createElement('div'));
    const own = Object.getOwnPropertyDescriptor(proto, 'addEventListener');
    const original = proto.addEventListener;
    proto.addEventListener = function (type, listener, options) {
      registered.push([this.tagName, type, options === true || (options && options.capture) === true]);
      return original.call(this, type, listener, options);
    };
    try {
      const root = loaded.mount(loaded.exports.App);
      root.querySelector('b').dispatchEvent(new loaded.window.Event('focus', { bubbles: true }));
    } finally {
      if (own) Object.defineProperty(proto, 'addEventListener', own);
      else delete proto.addEventListener;
    }
    return [registered, loaded.exports.seen];
  };
  const form = run(load(source('oncapture:focus={record}')));
  const plain = run(load(source('ref={(el) => el.addEventListener("focus", record, true)}')));
  assert.deepStrictEqual(form, [[['DIV', 'focus', true]], ['focus']]);
  assert.deepStrictEqual(form, plain);
});

test('attr: sets the attribute, and keeps it up to date when live', opts, () => {
  samePage(
    `export const App = () => <div attr:data-k="a &amp; b" attr:title={"t" + n()} attr:hidden={flag() ? "" : null}/>;`,
    `export const App = () => <div data-k="a &amp; b" title={"t" + n()} hidden={flag() ? "" : null}/>;`,
  );
  // On a form control the plain name is the property; attr: is the attribute all the same.
  const { exports, mount } = load(prelude + `export const App = () => <input attr:value={"v" + n()}/>;`);
  const root = mount(exports.App);
  assert.strictEqual(root.firstChild.getAttribute('value'), 'v1');
  exports.setN(5);
  assert.strictEqual(root.firstChild.getAttribute('value'), 'v5');
});

test('use: calls the directive with the element and an accessor of its value', opts, () => {
  const source = (attribute) => `
    import { effect } from "r";
    export const calls = [];
    function tip(el, value) {
      calls.push(el.tagName);
      effect(() => value(), (v) => el.setAttribute("data-tip", String(v)));
    }
    export const App = () => <p><input {...{ id: "i" }} ${attribute}/></p>;
  `;
  const [a, b] = samePage(source('use:tip={n() * 2}'), source('ref={(el) => tip(el, () => n() * 2)}'));
  assert.deepStrictEqual(a.exports.calls, ['INPUT']);
  assert.deepStrictEqual(a.exports.calls, b.exports.calls);
  assert.match(a.code, /import \{ use as _\$use \} from "r"/);
  assert.doesNotMatch(b.code, /_\$use/);
  // Without a value the accessor gives true, as for any attribute.
  samePage(source('use:tip'), source('ref={(el) => tip(el, () => true)}'), []);
});

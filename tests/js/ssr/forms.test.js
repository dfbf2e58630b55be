'use strict';
// JSX forms that mean a plainer form render, on a server, the page their plain counterpart
// renders, and the page the DOM output builds for them: an attribute value without braces is
// the element in braces, a fragment's children stand in place, a static namespaced attribute
// is written as the attribute, `on:`, `oncapture:`, `use:` and `prop:` write nothing, and the
// child properties are the element's content.
const test = require('node:test');
const assert = require('node:assert');
const dom = require('../dom/harness');
const ssr = require('./harness');
const { normalized } = require('./pages');

const opts = { skip: ssr.unavailable || dom.unavailable || false };

// The module both sources share: signals and small components.
const prelude = `
  import { createSignal } from "r";
  export const [n, setN] = createSignal(3);
  export const [flag, setFlag] = createSignal(false);
  function Card(props) { return <section><h2>{props.icon}</h2>{props.children}</section>; }
  function Pair(props) { return <p>{props.left}|{props.right}</p>; }
  function Named(props) { return <i>{props["on:go"]}/{props["xlink:href"]}/{props["x:y"]}</i>; }
  function tip() {}
`;

function serverPage(source, options) {
  const { exports, render } = ssr.load(prelude + source, options);
  return normalized(ssr.parsePage(render(exports.App)).main);
}

function clientPage(source) {
  const { exports, mount } = dom.load(prelude + source);
  return normalized(mount(exports.App));
}

/// The server page of `form` equals that of `plain`, with and without hydration keys, and the
/// DOM page of `form` (unless `client` is false); returns the page.
function samePage(form, plain, { client = true } = {}) {
  const page = serverPage(form);
  assert.strictEqual(page, serverPage(plain), 'the plain counterpart');
  assert.strictEqual(serverPage(form, { hydratable: true }), page, 'with hydration keys');
  if (client) assert.strictEqual(page, clientPage(form), 'the DOM page');
  return page;
}

test('an attribute value without braces is the element in braces', opts, () => {
  const page = samePage(
    `export const App = () => <div><Card icon=<b>{n()}</b>>c</Card><Pair left=<i>{n()}</i> right=<>x{flag() ? "y" : "z"}</>/></div>;`,
    `export const App = () => <div><Card icon={<b>{n()}</b>}>c</Card><Pair left={<i>{n()}</i>} right={<>x{flag() ? "y" : "z"}</>}/></div>;`,
  );
  assert.strictEqual(page, '<div><section><h2><b>3</b></h2>c</section><p><i>3</i>|xz</p></div>');
});

test('a fragment among a template\'s children contributes its children in place', opts, () => {
  const page = samePage(
    `export const App = () => <ul>{n()}<><li>a</li>{!flag() && <li>b</li>}<>{n() * 10}</></>tail<></><li><>c<b/></></li></ul>;`,
    `export const App = () => <ul>{n()}<li>a</li>{!flag() && <li>b</li>}{n() * 10}tail<li>c<b/></li></ul>;`,
  );
  assert.strictEqual(page, '<ul>3<li>a</li><li>b</li>30tail<li>c<b></b></li></ul>');
  samePage(
    `export const App = () => <div><><Card icon="i">k</Card><span {...{ id: "s" }}/></></div>;`,
    `export const App = () => <div><Card icon="i">k</Card><span {...{ id: "s" }}/></div>;`,
  );
});

test('a static namespaced attribute is written as the DOM page has it', opts, () => {
  const page = samePage(
    `export const App = () => <div><svg><use xlink:href="#star"/></svg><use xlink:href="#moon"/><p {...{ id: "p" }} xlink:href="#sun"/></div>;`,
    `export const App = () => <div><svg><use xlink:href={"#star"}/></svg><use xlink:href={"#moon"}/><p {...{ id: "p" }} xlink:href={"#sun"}/></div>;`,
  );
  assert.strictEqual(page, '<div><svg><use xlink:href="#star"></use></svg><use xlink:href="#moon"></use><p id="p" xlink:href="#sun"></p></div>');
});

test('on:, oncapture:, use: and prop: write nothing on a server', opts, () => {
  const page = samePage(
    `export const App = () => <div id="a" on:my-event={() => {}} oncapture:click={() => {}} use:tip={n()} use:tip prop:foo={n()}><b {...{ id: "b" }} on:x={() => {}} use:tip/></div>;`,
    `export const App = () => <div id="a"><b {...{ id: "b" }}/></div>;`,
  );
  assert.strictEqual(page, '<div id="a"><b id="b"></b></div>');
  // Beside a spread, prop: is a key of the spread's props, which the client hands to its spread
  // helper as it hands the plain name.
  samePage(`export const App = () => <b {...{ id: "b" }} prop:bar="1"/>;`, `export const App = () => <b {...{ id: "b" }} bar="1"/>;`);
});

test('attr: writes the attribute under its plain name', opts, () => {
  const page = samePage(
    `export const App = () => <div><p attr:data-k="a &amp; b" attr:title={"t" + n()} attr:hidden={flag() ? null : ""}/><input attr:value={"v" + n()}/><i {...{ id: "i" }} attr:title={"s" + n()}/></div>;`,
    `export const App = () => <div><p data-k="a &amp; b" title={"t" + n()} hidden={flag() ? null : ""}/><input value={"v" + n()}/><i {...{ id: "i" }} title={"s" + n()}/></div>;`,
  );
  assert.strictEqual(page, '<div><p data-k="a &amp; b" hidden="" title="t3"></p><input value="v3"><i id="i" title="s3"></i></div>');
  // After a spread the attribute is set last, as on the client.
  assert.strictEqual(serverPage(`export const App = () => <i {...{ title: "spread" }} attr:title="mine"/>;`), '<i title="mine"></i>');
  assert.strictEqual(clientPage(`export const App = () => <i {...{ title: "spread" }} attr:title="mine"/>;`), '<i title="mine"></i>');
});

test('a component gets namespaced attributes as props under the whole name', opts, () => {
  const page = samePage(
    `export const App = () => <Named on:go="g" xlink:href={"#" + n()} x:y/>;`,
    `export const App = () => <Named {...{ "on:go": "g", "xlink:href": "#" + n(), "x:y": true }}/>;`,
  );
  assert.strictEqual(page, '<i>g/#3/</i>');
});

test('innerHTML is the content as HTML, textContent the content as text', opts, () => {
  const html = `const h = () => "<em>x</em> &amp; <b>" + n() + "</b>";`;
  const page = samePage(
    `${html} export const App = () => <div><p innerHTML={h()}/><p innerHTML="<i>s</i>"/><p textContent={h()}/><p textContent="a &lt; b"/><p textContent={n()}/></div>;`,
    `${html} export const App = () => <div><p><em>x</em> &amp; <b>{n()}</b></p><p><i>s</i></p><p>{h()}</p><p>{"a < b"}</p><p>{n()}</p></div>;`,
  );
  assert.strictEqual(page, '<div><p><em>x</em> &amp; <b>3</b></p><p><i>s</i></p><p>&lt;em&gt;x&lt;/em&gt; &amp;amp; &lt;b&gt;3&lt;/b&gt;</p><p>a &lt; b</p><p>3</p></div>');
  // They replace the children written in JSX, as setting them on the client does.
  samePage(`export const App = () => <div><p innerHTML="<i>s</i>">gone</p><p textContent="t"><b>gone</b></p></div>;`, `export const App = () => <div><p><i>s</i></p><p>t</p></div>;`);
  // The test DOM sets no innerText; a browser sets the text, as textContent does.
  samePage(`export const App = () => <p innerText={"a<" + n()}/>;`, `export const App = () => <p textContent={"a<" + n()}/>;`, { client: false });
  // `children` is the content of an element, unless some is written between its tags.
  samePage(`export const App = () => <p children="x" id="c"/>;`, `export const App = () => <p id="c">x</p>;`);
  samePage(`export const App = () => <p children={n()}>y</p>;`, `export const App = () => <p>y</p>;`);
});

'use strict';
// The component table that SSR output and DOM output must render to the same page. Each row is
// a module exporting `App`; `differs` lists what still differs, with the reason, as the two
// pages it gives (after normalisation); `page`, where given, is the page both must show;
// `setsContent` marks a page whose client sets an element's content again when it hydrates.

const pages = [
  {
    name: 'text with character references',
    source: `export const App = () => <p title="&copy; &amp; &hearts; &#169; &bogus;">a &amp; b &lt;c&gt; &copy; &nbsp;x &#x41; {"<raw> & text"}</p>;`,
  },
  {
    name: 'static and dynamic text',
    source: `
      import { createSignal } from "r";
      const [name] = createSignal("World");
      const count = () => 3;
      export const App = () => <p>Hello {name()}! {count()} items{" "}<b>{name()}</b>tail</p>;`,
  },
  {
    name: 'static and dynamic attributes',
    source: `
      const url = () => "/a?b=1&c=2";
      const cls = () => "big red";
      export const App = () => <a href={url()} title="static" data-n={2} class={cls()} aria-label={"x" + 1}>go</a>;`,
  },
  {
    name: 'quotes and ampersands in values',
    source: `
      const dyn = () => 'q"&<';
      export const App = () => <div title='say "hi" & bye' data-x={'a"b&c'} data-y={dyn()} data-z="&amp;&lt;">v</div>;`,
  },
  {
    name: 'nested and void elements',
    source: `export const App = () => <div><p>a<br/>b</p><img src="x.png" alt=""/><input disabled value="v"/><hr/></div>;`,
  },
  {
    name: 'tables',
    source: `
      const rows = [["a", 1], ["b", 2]];
      export const App = () => <table class="t"><thead><tr><th>k</th><th>v</th></tr></thead>
        <tbody>{rows.map(([k, v]) => <tr><td>{k}</td><td>{v}</td></tr>)}</tbody></table>;`,
  },
  {
    name: 'SVG with xlink:href',
    source: `
      const r = () => 4;
      export const App = () => <svg viewBox="0 0 10 10"><use xlink:href={"#icon"}/><circle r={r()} cx="5"/></svg>;`,
  },
  {
    name: 'components with props and children',
    source: `
      function Card(props) {
        return <section class="card"><h2>{props.title}</h2>{props.children}</section>;
      }
      const label = () => "one";
      export const App = () => <div><Card title={label()}>body <b>{label()}</b></Card><Card title="static"/></div>;`,
  },
  {
    name: 'conditionals',
    source: `
      const show = () => false;
      const n = () => 2;
      export const App = () => <div>{show() ? <b>yes</b> : <i>no</i>}{n() > 1 && <span>many</span>}{n() > 5 && <span>lots</span>}</div>;`,
  },
  {
    name: 'lists',
    source: `
      import { createSignal } from "r";
      const [items] = createSignal(["a", "b", "c"]);
      export const App = () => <ul class="list">{items().map((i) => <li>{i}!</li>)}<li>end</li></ul>;`,
  },
  {
    name: 'spreads on elements and components',
    source: `
      const attrs = { title: "t", "data-k": "v", onClick: () => {} };
      function Show(props) { return <span {...props}>{props.a}-{props.b}</span>; }
      export const App = () => <div><p {...attrs} id="x">t</p><Show {...{ a: 1, b: 2 }} b={3}/></div>;`,
  },
  {
    name: 'fragments returned by components',
    source: `
      import { createSignal } from "r";
      const [n] = createSignal(2);
      function List() { return <>a<b>{n()}</b>{n() * 2}<i>x &amp; y</i></>; }
      export const App = () => <div><List/></div>;`,
  },
  {
    name: 'static style objects and class lists',
    source: `export const App = () => <div style={{ color: "red", top: 0, left: null }} class={["a", { b: true, c: false }]}><i class={{ on: true, "x  y": 1, "": true }}/><b classList={{ k: true, l: false }}/></div>;`,
  },
  {
    name: 'handlers and refs are the client\'s',
    source: `
      export let el;
      export const App = () => <div><button onClick={() => {}} ref={el}>go</button><p onInput={[() => {}, 1]}>x</p></div>;`,
  },
  {
    name: 'child properties',
    source: `
      const h = () => "<em>x</em> &amp; y";
      export const App = () => <div><p innerHTML={h()}/><p innerHTML="<b>s</b>"/><p textContent={h()}/><span textContent={"t"}/><p textContent="a &lt; b"/><p children="c"/></div>;`,
    // Hydrating, the client sets innerHTML again: the server's elements inside are replaced.
    setsContent: true,
  },
  {
    name: 'fragments, namespaced attributes and values without braces',
    source: `
      function Card(props) { return <section title={props["x:t"]}>{props.icon}{props.children}</section>; }
      export const App = () => <div on:ping={() => {}} attr:data-a="1"><><svg><use xlink:href="#i"/></svg>{1 + 1}</><Card x:t="t" icon=<b>i</b>><>c</></Card></div>;`,
  },
  {
    name: 'a dynamic style object',
    source: `
      const c = () => "red";
      export const App = () => <div style={{ color: c() }}>x</div>;`,
    differs: {
      reason: 'writing a run-time style object as CSS text needs a runtime helper outside the SSR set',
      dom: '<div style="color:red">x</div>',
      ssr: '<div style="[object Object]">x</div>',
    },
  },
  {
    name: 'a dynamic class object',
    source: `
      const on = () => true;
      export const App = () => <div class={{ on: on(), off: false }}>x</div>;`,
    differs: {
      reason: 'writing a run-time class object as class names needs a runtime helper outside the SSR set',
      dom: '<div class="on">x</div>',
      ssr: '<div class="[object Object]">x</div>',
    },
  },
  {
    name: 'a form control value',
    source: `
      const v = () => "typed";
      export const App = () => <input value={v()}/>;`,
  },
  {
    name: 'booleans and null in templates and attributes',
    source: `export const App = () => <p v={null} t={true} f={false} n={0}>{null}{true}{false}{0}x</p>;`,
  },
  {
    name: 'booleans and null in fragments',
    source: `
      function F() { return <>{true}{null}{false}{0}x</>; }
      export const App = () => <div><F/></div>;`,
  },
  {
    name: 'white space in a static style string',
    source: `export const App = () => <div style="color: red;  top: 0" class=" a   b ">x</div>;`,
    differs: {
      reason: 'the DOM output condenses the white space of static style text; the server writes it as given',
      dom: '<div class="a b" style="color:red;top:0">x</div>',
      ssr: '<div class="a b" style="color: red;  top: 0">x</div>',
    },
  },
  {
    name: 'className and children on native elements',
    source: `
      const n = () => 3;
      export const App = () => <div className="a b"><p className={"c"} children={n()}/><i children="x &lt; y"/><b children={n()}>own</b><my-el className="e"/><svg className="f"/></div>;`,
    page: '<div class="a b"><p class="c">3</p><i>x &lt; y</i><b>own</b><my-el class="e"></my-el><svg class="f"></svg></div>',
  },
  {
    name: 'className and class on one element',
    source: `export const App = () => <p className="a" class="b">x</p>;`,
    // Two class attributes, as with class written twice: the parser keeps the first.
    page: '<p class="a">x</p>',
  },
  {
    name: 'an attribute whose value is undefined at run time',
    source: `
      const none = () => undefined;
      export const App = () => <div title={none()}>x</div>;`,
    differs: {
      reason: 'the DOM output removes the attribute; in a template its name and quotes are static text',
      dom: '<div>x</div>',
      ssr: '<div title="">x</div>',
    },
  },
  {
    name: 'a boolean attribute whose value is false at run time',
    source: `
      const full = () => false;
      export const App = () => <button disabled={full()}>add</button>;`,
    differs: {
      reason: 'the DOM output removes the attribute; in a template its name and quotes are static text, so the server page has a disabled button',
      dom: '<button>add</button>',
      ssr: '<button disabled="">add</button>',
    },
  },
];

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr']);

/// The markup of a subtree's children without comments (insertion markers) and hydration keys,
/// each element's attributes in name order (the order carries no meaning, and the DOM output
/// sets some after the template's), adjacent texts as one.
function normalized(root) {
  const text = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
  const serialize = (node) => {
    let out = '';
    for (const child of node.childNodes) {
      if (child.nodeType === 3) out += text(child.data);
      if (child.nodeType !== 1) continue;
      const tag = child.tagName.toLowerCase();
      const attributes = [...child.attributes]
        .filter((a) => a.name !== 'data-hk')
        .map((a) => ` ${a.name}="${text(a.value).replace(/"/g, '&quot;')}"`)
        .sort();
      out += `<${tag}${attributes.join('')}>`;
      if (!VOID.has(tag)) out += `${serialize(child)}</${tag}>`;
    }
    return out;
  };
  return serialize(root);
}

module.exports = { pages, normalized };

'use strict';
// No markup injection: static text and attribute values are escaped where they are written into
// the template, and every run-time value of a template passes through `_$escape` (with `true`
// inside an attribute), so no value can close a tag, open one, or end an attribute's quotes.
const test = require('node:test');
const assert = require('node:assert');
const acorn = require('acorn');
const { unavailable, compile, load, parsePage } = require('./harness');

const opts = { skip: unavailable || false };

const HOSTILE = [
  '<b>bold</b>',
  'a & b &amp; c',
  'say "hi"',
  '</script><script>alert(1)</script>',
  '"><img src=x onerror=alert(1)>',
  "' onmouseover='alert(1)",
  'lone \uD800 and \uDC00 halves',
];

/// The page of a module's `App`, parsed as a browser would.
function page(source, options) {
  const { exports, render } = load(source, options);
  const html = render(exports.App);
  return { html, main: parsePage(html).main };
}

test('static text and attribute values come out escaped', opts, () => {
  for (const value of HOSTILE) {
    const literal = JSON.stringify(value);
    const { html, main } = page(`export const App = () => <div title={${literal}}>{${literal}}</div>;`);
    assert.strictEqual(main.children.length, 1, html);
    const div = main.firstElementChild;
    assert.strictEqual(div.children.length, 0, html);
    assert.strictEqual(div.getAttribute('title'), value, html);
    assert.strictEqual(div.textContent, value, html);
    assert.doesNotMatch(html, /<(img|script|b)\b/);
  }
});

test('attribute strings and text keep their characters, escaped once', opts, () => {
  const cases = [
    // JSX strings in single quotes may hold double quotes; references mean what they mean in HTML.
    [`<p title='"><img src=x onerror=alert(1)>'>x</p>`, '<p title="&quot;>&lt;img src=x onerror=alert(1)>">x</p>'],
    ['<p title="a &amp; b & c &lt;">a &amp; b &lt;c&gt;</p>', '<p title="a &amp; b &amp; c &lt;">a &amp; b &lt;c&gt;</p>'],
    ['<p>{"a & b"}{"<"}</p>', '<p>a &amp; b&lt;</p>'],
  ];
  for (const [jsx, expected] of cases) {
    assert.strictEqual(page(`export const App = () => ${jsx};`).html, expected);
  }
});

test('lone surrogates reach the page as the same code units', opts, () => {
  const code = compile('export const App = () => <p title={"\\uD800"}>{"x\\uDC00"}</p>;');
  // The generated module is plain ASCII around the escapes and reads back as JavaScript.
  acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
  const { main } = page('export const App = () => <p title={"\\uD800"}>{"x\\uDC00"}</p>;');
  assert.strictEqual(main.firstElementChild.getAttribute('title'), '\uD800');
  assert.strictEqual(main.firstElementChild.textContent, 'x\uDC00');
});

/// The run-time values of every `_$ssr([...parts], ...values)` call in `code`, each with the part
/// it follows.
function templateHoles(code) {
  const holes = [];
  const visit = (node) => {
    if (!node || typeof node.type !== 'string') return;
    if (node.type === 'CallExpression' && node.callee.name === '_$ssr' && node.arguments[0].type === 'ArrayExpression') {
      const parts = node.arguments[0].elements.map((e) => e.value);
      node.arguments.slice(1).forEach((value, i) => holes.push({ before: parts[i], value }));
    }
    for (const key of Object.keys(node)) {
      const child = node[key];
      if (Array.isArray(child)) child.forEach(visit);
      else if (child && typeof child === 'object') visit(child);
    }
  };
  visit(acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' }));
  return holes;
}

const DYNAMIC = ['v', 'v()', 'o.v', 'o[k]', 'c ? v : w', 'v ?? w', '`${v}`', 'v + 1', '(v)', 'props.children', 'f(<b/>)'];

test('every run-time value of a template passes through escape', opts, () => {
  for (const hydratable of [false, true]) {
    for (const e of DYNAMIC) {
      const code = compile(`const a = <div title={${e}} class={${e}}>x{${e}}<p>{${e}}</p></div>;`, { hydratable });
      const holes = templateHoles(code).filter((h) => !(h.value.type === 'CallExpression' && h.value.callee.name === '_$ssrHydrationKey'));
      assert.strictEqual(holes.length, 4, code);
      for (const { before, value } of holes) {
        // A lazy hole returns the escaped value.
        const call = value.type === 'ArrowFunctionExpression' ? value.body.body[0].argument : value;
        assert.strictEqual(call.type, 'CallExpression', code);
        assert.strictEqual(call.callee.name, '_$escape', code);
        const inAttribute = before.endsWith('="');
        assert.strictEqual(call.arguments.length, inAttribute ? 2 : 1, code);
        if (inAttribute) assert.strictEqual(call.arguments[1].value, true, code);
      }
    }
  }
});

test('hostile run-time values render as text', opts, () => {
  for (const value of HOSTILE) {
    const { html, main } = page(`
      const v = () => ${JSON.stringify(value)};
      function Show(props) { return <em data-v={props.v}>{props.v}</em>; }
      export const App = () => <div title={v()}>{v()}<Show v={v()}/>{[v(), <i>{v()}</i>]}</div>;`);
    const div = main.firstElementChild;
    assert.strictEqual(main.children.length, 1, html);
    assert.strictEqual(div.getAttribute('title'), value, html);
    assert.deepStrictEqual([...div.children].map((c) => c.tagName), ['EM', 'I'], html);
    assert.strictEqual(div.querySelector('em').getAttribute('data-v'), value, html);
    assert.strictEqual(div.textContent, value.repeat(4), html);
  }
});

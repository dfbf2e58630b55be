'use strict';
// JSX text and static values show on the page what the author wrote: white space across lines,
// character references decoded once, every UTF-16 code unit of a string, and nothing for `null`
// and the booleans. Each row is compiled, run in a DOM and read back from the DOM itself.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, load } = require('./harness');

const opts = { skip: unavailable || false };

// Components the rows use: Badge shows its children, Label shows its `text` prop as text and as
// a title.
const components = `
  function Badge(props) { return <span>{props.children}</span>; }
  function Label(props) { return <i title={props.text}>{props.text}</i>; }
  const count = 3;
  const name = () => "World";
  const x = () => "X";
`;

// jsx: the component's body; text: the mounted page's text; attrs: attributes of the page's
// first element (null: absent); options: transform options.
const rows = [
  // White space across lines
  { what: 'text going on after an element keeps its space', jsx: '<div><b>bold</b> and more\n  text</div>', text: 'bold and more text' },
  { what: 'lines are joined by one space', jsx: '<div>\n  first line\n    second line\n</div>', text: 'first line second line' },
  { what: 'an expression then text on the same line', jsx: '<p>\n  {count} items\n  <b>!</b>\n</p>', text: '3 items!' },
  { what: 'text before an element on the same line', jsx: '<p>\n  see <b>this</b>\n</p>', text: 'see this' },
  { what: 'a line break alone between elements is dropped', jsx: '<p><b>a</b>\n  <i>b</i></p>', text: 'ab' },
  { what: 'a space between elements on one line stays', jsx: '<p>\n  <b>a</b> <i>b</i>\n</p>', text: 'a b' },
  { what: 'a line that ends in text loses its trailing space', jsx: '<p>Hello,   \n  {name()}!</p>', text: 'Hello,World!' },
  { what: 'empty lines are dropped', jsx: '<p>a\n\n\n  b</p>', text: 'a b' },
  { what: 'runs of white space in a line collapse', jsx: '<p>a   b\t c</p>', text: 'a b c' },
  { what: 'a typed no-break space is text, not white space', jsx: '<p>\n  a\u00a0\u00a0b\u00a0\n</p>', text: 'a\u00a0\u00a0b\u00a0' },
  { what: 'a typed no-break space in component children', jsx: '<Badge>x\u00a0 y</Badge>', text: 'x\u00a0 y' },
  { what: 'component children across lines', jsx: '<Badge><b>x</b> and\n  more</Badge>', text: 'x and more' },
  { what: 'fragment text across lines', jsx: '<>{x()} then\n  more\n</>', text: 'X then more' },

  // Character references
  { what: 'named and numeric references in text', jsx: '<p>a&nbsp;b&hellip; &#169; &#xA9; &euro;</p>', text: 'a\u00a0b\u2026 \u00a9 \u00a9 \u20ac' },
  { what: 'one level of decoding in text', jsx: '<p>&amp;lt; &amp;amp;</p>', text: '&lt; &amp;' },
  { what: 'references the HTML parser reads otherwise', jsx: '<p>&lang;x&rang; &#128;</p>', text: '\u2329x\u232a \u0080' },
  { what: 'text that is no reference stays as written', jsx: '<p>&copy &bogus; &#xD800; &NotEqual; Tom & Jerry &</p>', text: '&copy &bogus; &#xD800; &NotEqual; Tom & Jerry &' },
  { what: 'a trailing ampersand before a static value', jsx: '<p>a&{"amp;"}</p>', text: 'a&amp;' },
  { what: 'component children', jsx: '<Badge>&copy; 2024 &#8212; &quot;x&quot;</Badge>', text: '\u00a9 2024 \u2014 "x"' },
  { what: 'fragment text', jsx: '<>&copy; &apos;a&apos;</>', text: "\u00a9 'a'" },
  {
    what: 'attribute strings decode once',
    jsx: '<code title="write &amp;lt; for <">x</code>',
    text: 'x',
    attrs: { title: 'write &lt; for <' },
  },
  {
    what: 'references in attribute strings',
    jsx: '<a title="&nbsp;&hellip;&#169;&#xA9; &amp;amp; &bogus; &copy" data-q="&quot;q&quot;" lang="&lang;">x</a>',
    text: 'x',
    attrs: { title: '\u00a0\u2026\u00a9\u00a9 &amp; &bogus; &copy', 'data-q': '"q"', lang: '\u2329' },
  },
  { what: 'component props', jsx: '<Label text="&copy; &lt;b&gt; &amp;amp;"/>', text: '\u00a9 <b> &amp;', attrs: { title: '\u00a9 <b> &amp;' } },
  { what: 'a text property string decodes once', jsx: '<p textContent="a &amp; b &amp;lt;"/>', text: 'a & b &lt;' },
  { what: 'a style string decodes once without inline styles', jsx: '<p style="content: &quot;&amp;&quot;">x</p>', options: { inlineStyles: false }, text: 'x', attrs: { style: 'content: "&"' } },
  { what: 'static strings are shown literally', jsx: '<p title={"a &amp; <b>"}>{"a &amp; <b>"}</p>', text: 'a &amp; <b>', attrs: { title: 'a &amp; <b>' } },

  // Every code unit
  { what: 'a lone surrogate in a static child and attribute', jsx: '<p title={"a\\ud800b"}>{"a\\ud800b"}</p>', text: 'a\ud800b', attrs: { title: 'a\ud800b' } },
  { what: 'surrogate halves joined by +', jsx: '<p>{"\\ud83d" + "\\ude00"}</p>', text: '\ud83d\ude00' },
  { what: 'a carriage return in a static value', jsx: '<p title={"a\\rb"}>{"a\\rb"}</p>', text: 'a\rb', attrs: { title: 'a\rb' } },

  // Nothing for nothing
  { what: 'null and booleans render nothing', jsx: '<p>a{null}b{true}c{false}d</p>', text: 'abcd' },
  { what: 'zero and the empty string', jsx: '<p>a{0}b{""}c</p>', text: 'a0bc' },
  { what: 'null beside dynamic values', jsx: '<p>{x()}{null}<b>b</b>{true}{x()}</p>', text: 'XbX' },
  { what: 'null between text and an element', jsx: '<p>a{null}<b>b</b>{false}c</p>', text: 'abc' },
  { what: 'null in a static subtree', jsx: '<div><p>a{null}{true}b</p></div>', text: 'ab' },
  { what: 'component children', jsx: '<Badge>a{null}b{true}{false}</Badge>', text: 'ab' },
  { what: 'fragments', jsx: '<>a{null}{false}b</>', text: 'ab' },
  { what: 'a null text property empties the node', jsx: '<p textContent={null}/>', text: '' },
  { what: 'a null attribute is absent', jsx: '<div title={null} id={false} lang={true}>x</div>', text: 'x', attrs: { title: null, id: 'false', lang: 'true' } },
  { what: 'null inside + stays text', jsx: '<p title={"n" + null}>{"n" + null}</p>', text: 'nnull', attrs: { title: 'nnull' } },
];

for (const row of rows) {
  test(`${row.what}: ${row.jsx.replace(/\n/g, '\u23ce')}`, opts, () => {
    const { exports, mount, code } = load(`${components}\nexport const App = () => ${row.jsx};`, row.options);
    const root = mount(exports.App);
    assert.strictEqual(root.textContent, row.text, code);
    for (const [name, value] of Object.entries(row.attrs || {})) {
      assert.strictEqual(root.firstElementChild.getAttribute(name), value, `${name}\n${code}`);
    }
  });
}

'use strict';
// The conformance harness compares our parser with references; a fault here would hide parser
// faults, so its comparison, span conversion, snapshot reader and map validation are tested.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const lib = path.join(__dirname, '..', 'conformance', 'lib');
const { byteToUtf16Mapper, fromOurs, fromReference, forTarget } = require(path.join(lib, 'normalize'));
const { diff } = require(path.join(lib, 'compare'));
const { parseAstShot, parseErrorShot } = require(path.join(lib, 'shot'));
const { readFrontmatter, variants, mustReject } = require(path.join(lib, 'test262'));
const { parseAcorn } = require(path.join(lib, 'reference'));
const { validateMap } = require(path.join(lib, 'sourcemap'));
const { Tool } = require(path.join(lib, 'tool'));

/** A dump like ast_dump's: the reference tree with UTF-8 byte offsets. */
function asOurDump(node, text) {
  const toByte = (u) => Buffer.byteLength(text.slice(0, u), 'utf8');
  const walk = (n) => {
    if (Array.isArray(n)) return n.map(walk);
    if (!n || typeof n !== 'object') return typeof n === 'bigint' ? null : n;
    if (n instanceof RegExp) return {};
    const out = {};
    for (const [k, v] of Object.entries(n)) out[k] = k === 'start' || k === 'end' ? toByte(v) : walk(v);
    return out;
  };
  return walk(node);
}

function compareWithAcorn(ours, text, type = 'js') {
  const ref = parseAcorn(text, type, 'module');
  assert.ok(!ref.error, ref.error);
  return diff(forTarget(fromOurs(ours, byteToUtf16Mapper(text)), 'acorn'), forTarget(fromReference(ref.ast), 'acorn'));
}

test('byte offsets map to UTF-16 offsets across 2-, 3- and 4-byte characters', () => {
  const map = byteToUtf16Mapper('aé€𝒳b');
  // a | é (2) | € (3) | 𝒳 (4, two UTF-16 units) | b
  assert.deepEqual([0, 1, 3, 6, 10, 11].map(map), [0, 1, 2, 3, 5, 6]);
});

test('a faithful dump of non-ASCII code equals acorn, and a wrong span is reported', () => {
  const text = 'const 𝒳 = "é€"; let s = `${𝒳}é`; 0x1_0n; /a/v; 1e400;';
  const ref = parseAcorn(text, 'js', 'module').ast;
  const ours = asOurDump(ref, text);
  assert.equal(compareWithAcorn(ours, text), null);
  ours.body[1].declarations[0].init.end += 1;
  assert.match(compareWithAcorn(ours, text), /TemplateLiteral\): span ours/);
});

test('our node-table fields and literal forms are read as ESTree', () => {
  const text = 'class A { static x = 16n }';
  const ref = parseAcorn(text, 'js', 'module').ast;
  const ours = asOurDump(ref, text);
  const field = ours.body[0].body.body[0];
  field.isStatic = field.static;
  delete field.static;
  Object.assign(field.value, { literalKind: 'BigInt', value: '0x10', bigint: undefined });
  assert.equal(compareWithAcorn(ours, text), null);
  field.value.value = '0x11';
  assert.match(compareWithAcorn(ours, text), /bigint: ours "17", reference "16"/);
});

test('JSX text and attribute strings are compared raw, not decoded', () => {
  const text = '<a b="&amp;">x&lt;</a>;';
  const ref = parseAcorn(text, 'jsx', 'module').ast;
  const ours = asOurDump(ref, text);
  const el = ours.body[0].expression;
  el.openingElement.attributes[0].value.value = '&amp;';
  el.children[0].value = 'x&lt;';
  assert.equal(compareWithAcorn(ours, text, 'jsx'), null);
  el.children[0].value = 'x<';
  assert.match(compareWithAcorn(ours, text, 'jsx'), /JSXText\)\.value: ours "x<", reference "x&lt;"/);
});

test('missing fields equal empty ones only', () => {
  assert.equal(diff({ type: 'X', a: 1 }, { type: 'X', a: 1, optional: false, decorators: [], importKind: 'value' }), null);
  assert.match(diff({ type: 'X' }, { type: 'X', optional: true }), /optional: ours absent, reference true/);
  assert.match(diff({ type: 'X', list: [1] }, { type: 'X', list: [1, 2] }), /length 1 vs 2/);
});

test('the TS-ESTree target widens our template element spans over their delimiters', () => {
  const text = 'let t = `a${b}c`;';
  const ref = parseAcorn(text, 'js', 'module').ast;
  const ours = forTarget(fromOurs(asOurDump(ref, text), (b) => b), 'tsestree', true);
  const quasis = ours.body[0].declarations[0].init.quasis;
  assert.deepEqual(quasis.map((q) => [q.start, q.end]), [[8, 12], [13, 16]]);
});

test('the TS-ESTree target ignores our parentheses and the Program start', () => {
  const paren = { type: 'ParenthesizedExpression', start: 0, end: 3, expression: { type: 'Identifier', start: 1, end: 2, name: 'a' } };
  const ours = forTarget({ type: 'Program', start: 0, end: 3, body: [paren] }, 'tsestree');
  const ref = forTarget({ type: 'Program', start: 1, end: 3, body: [{ type: 'Identifier', start: 1, end: 2, name: 'a' }] }, 'tsestree');
  assert.equal(diff(ours, ref), null);
});

test('snapshot reader: constructor names, unescaped quotes, quoted keys, BigInts', () => {
  const v = parseAstShot(
    'Program {\n  type: "Program",\n  body: [\n    Literal {\n      raw: ""a, b"",\n      value: 1n,\n      "cooked": "",\n      range: [0, 8],\n    },\n  ],\n}',
  );
  assert.deepEqual(v, { type: 'Program', body: [{ raw: '"a, b"', value: 1n, cooked: '', range: [0, 8] }] });
  assert.equal(parseErrorShot('exports[`x`]\nNO ERROR\n').error, null);
  assert.equal(parseErrorShot('TSError\n> 1 | a\n    | ^ Expression expected.\n').error, 'Expression expected.');
});

test('test262 frontmatter: negative phase, flag lists in both YAML forms, parse variants', () => {
  const src = '/*---\nnegative:\n  phase: parse\n  type: SyntaxError\nflags:\n  - onlyStrict\nfeatures: [a, b]\n---*/';
  const meta = readFrontmatter(src);
  assert.equal(mustReject(meta), true);
  assert.deepEqual(meta.features, ['a', 'b']);
  assert.deepEqual(variants(meta).map((v) => v.prefix), ['"use strict";\n']);
  assert.deepEqual(variants(readFrontmatter('/*---\nflags: [raw]\n---*/')).map((v) => v.prefix), ['']);
  assert.equal(variants(readFrontmatter('')).length, 2);
  assert.equal(mustReject(readFrontmatter('/*---\nnegative:\n  phase: runtime\n---*/')), false);
});

test('source map validation: identity map passes; a shifted or misnamed segment fails', () => {
  // sourcemap-codec is what trace-mapping itself decodes with.
  const { encode } = require('@jridgewell/sourcemap-codec');
  const input = 'const é𝒳 = 1;\nfoo(é𝒳);\n';
  const ast = parseAcorn(input, 'js', 'module').ast;
  const build = (shift) =>
    JSON.stringify({
      version: 3,
      sources: ['in.js'],
      sourcesContent: [input],
      names: [],
      mappings: encode([[[6, 0, 0, 6]], [[0, 0, 1, 0], [4, 0, 1, 4 + shift]]]),
    });
  const args = { input, output: input, inputAst: ast, outputAst: ast, sourceName: 'in.js' };
  assert.equal(validateMap(build(0), args), null);
  assert.match(validateMap(build(1), args), /`é𝒳` at 2:4 maps to 2:5/);
  assert.match(validateMap(build(0), { ...args, sourceName: 'other.js' }), /sources is/);
});

test('tool client charges a crash to the request being answered and resends the others', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'conformance-tool-'));
  const fake = path.join(dir, 'fake_dump');
  fs.writeFileSync(
    fake,
    `#!${process.execPath}\nrequire('readline').createInterface({ input: process.stdin }).on('line', (l) => {\n` +
      `  const r = JSON.parse(l); if (r.file === 'crash') process.kill(process.pid, 'SIGSEGV');\n` +
      `  process.stdout.write(JSON.stringify({ ok: true, file: r.file }) + '\\n'); });\n`,
  );
  fs.chmodSync(fake, 0o755);
  const tool = new Tool(fake);
  try {
    const answers = await Promise.all(['a', 'crash', 'b'].map((file) => tool.request({ file })));
    assert.deepEqual(answers[0], { ok: true, file: 'a' });
    assert.equal(answers[1].stage, 'crash');
    assert.deepEqual(answers[2], { ok: true, file: 'b' });
  } finally {
    tool.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

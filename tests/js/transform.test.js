'use strict';
// The transform entry: argument conversion, file names, parse errors, the moduleName and mode
// checks, the result object, source maps and error positions.
const test = require('node:test');
const assert = require('node:assert/strict');
const { transform, thrown, MODULE_NAME_REQUIRED, needsParser, needsPrinter, needsTypeScript } = require('./helpers');

const FILE_NAME = 'Please provide a valid file name.';
const FILE_EXTENSION =
  'Please provide a valid file extension: .js, .mjs, .jsx or .cjs for JavaScript, or .ts, .d.ts, .mts, .cts or .tsx for TypeScript';
const MODE = 'The @weftline/jsx-compiler backend implements DOM, SSR, universal, and dynamic modes only';

function assertError(err, message, code = 'GenericFailure') {
  assert.ok(err instanceof Error, 'an Error');
  if (message instanceof RegExp) assert.match(err.message, message);
  else assert.equal(err.message, message);
  assert.equal(err.code, code);
}

test('the module exports transform', () => {
  const addon = require('../..');
  assert.equal(typeof addon.transform, 'function');
  assert.equal(addon.transform.name, 'transform');
});

test('code must be a string; a missing argument reads as undefined', () => {
  const rows = [
    [[], 'undefined'],
    [[undefined, { moduleName: 'r' }], 'undefined'],
    [[null, { moduleName: 'r' }], 'null'],
    [[42], 'number'],
    [[{ toString: () => 'x' }], 'object'],
    [[Buffer.from('x')], 'object'],
    [[Symbol('s')], 'symbol'],
  ];
  for (const [args, type] of rows) {
    const err = thrown(() => transform(...args));
    assertError(err, `Failed to convert a JavaScript value of type \`${type}\` into a string`, 'StringExpected');
  }
  // code is converted before options are read.
  const err = thrown(() => transform(1, { hydratable: 1 }));
  assert.equal(err.code, 'StringExpected');
});

test('file names without a final component or a known extension fail before parsing', () => {
  const rows = [
    ['', FILE_NAME], ['/', FILE_NAME], ['src/..', FILE_NAME], ['..', FILE_NAME],
    ['README', FILE_EXTENSION], ['a.JSX', FILE_EXTENSION], ['a.Tsx', FILE_EXTENSION], ['a.json', FILE_EXTENSION],
    ['App.jsx.map', FILE_EXTENSION], ['.jsx', FILE_EXTENSION], ['src/App.', FILE_EXTENSION],
  ];
  for (const [filename, message] of rows) {
    // The source has a syntax error: the file name is checked first.
    const err = thrown(() => transform('let = = ;', { moduleName: 'r', filename }));
    assertError(err, message);
    assert.equal(err.loc, undefined, filename);
  }
});

test('syntax errors: the first diagnostic, with its position, before moduleName and mode', { skip: needsParser }, () => {
  const rows = [
    ['const a = 1;\nconst b = ;', {}, { line: 2, column: 10 }],
    ['let s = "😀" +;', { moduleName: 'r' }, { line: 1, column: 14 }],
    ['let s = "é" +;', { moduleName: 'r', generate: 'DOM' }, { line: 1, column: 13 }],
    ['\r\n\r\nlet = = ;', null, { line: 3 }],
  ];
  for (const [code, options, loc] of rows) {
    const err = thrown(() => transform(code, options));
    assert.equal(err.code, 'GenericFailure');
    assert.ok(err.message.length > 0);
    assert.notEqual(err.message, MODULE_NAME_REQUIRED);
    assert.notEqual(err.message, MODE);
    // The message is the parser's own text: no position or label is added to it.
    assert.doesNotMatch(err.message, /\(\d+:\d+\)|line \d/);
    assert.equal(err.loc.line, loc.line, code);
    if (loc.column !== undefined) assert.equal(err.loc.column, loc.column, code);
  }
});

test('moduleName is required after a successful parse and checked before the mode', { skip: needsParser }, () => {
  for (const args of [['let a = 1;'], ['let a = 1;', undefined], ['let a = 1;', null], ['let a = 1;', {}],
    ['let a = 1;', { generate: 'DOM' }], ['let a = 1;', { moduleName: undefined, generate: 'ssr' }]]) {
    const err = thrown(() => transform(...args));
    assertError(err, MODULE_NAME_REQUIRED);
    assert.equal(err.loc, undefined);
  }
});

test('generate is compared exactly', { skip: needsParser }, () => {
  for (const generate of ['DOM', 'Dom', 'ssr ', '', 'html']) {
    assertError(thrown(() => transform('let a = 1;', { moduleName: 'r', generate })), MODE);
  }
});

// Parse success shows as the moduleName error, which comes right after the parse.
function parses(code, filename) {
  try {
    transform(code, { filename });
    return true;
  } catch (err) {
    return err.message === MODULE_NAME_REQUIRED;
  }
}
const JSX_CODE = 'const el = <div class="a">{x}</div>;';

test('the file name decides whether JSX is read', { skip: needsParser }, () => {
  const rows = [
    [JSX_CODE, 'a.jsx', true], [JSX_CODE, 'a.tsx', true], [JSX_CODE, undefined, true],
    [JSX_CODE, 'a.js', false], [JSX_CODE, 'a.mjs', false], [JSX_CODE, 'a.cjs', false],
    [JSX_CODE, 'a.ts', false], [JSX_CODE, 'a.mts', false], [JSX_CODE, 'a.cts', false], [JSX_CODE, 'types.d.ts', false],
    // CommonJS allows a top-level return; a module does not.
    ['return 1;', 'a.cjs', true], ['return 1;', 'a.mjs', false],
  ];
  for (const [code, filename, ok] of rows) {
    assert.equal(parses(code, filename), ok, `${filename}: ${code}`);
  }
  const err = thrown(() => transform(JSX_CODE, { moduleName: 'r', filename: 'a.js' }));
  assert.equal(err.code, 'GenericFailure');
  assert.deepEqual(err.loc, { line: 1, column: 11 });
});

test('the file name decides whether TypeScript is read', { skip: needsParser || needsTypeScript }, () => {
  const ts = 'const n: number = 1; type T = { a: string };';
  const tsJsx = 'const el: Node = <div class="a">{x as any}</div>;';
  const declaration = 'declare const n: number; export declare function f(a: string): void;';
  const rows = [
    [ts, 'a.ts', true], [ts, 'a.mts', true], [ts, 'a.cts', true], [ts, 'a.tsx', true], [ts, undefined, true],
    [ts, 'a.js', false], [ts, 'a.jsx', false],
    [tsJsx, 'src/App.tsx', true], [tsJsx, undefined, true], [tsJsx, 'App.jsx', false],
    [declaration, 'types.d.ts', true], [declaration, 'types.d.mts', true], [declaration, 'types.d.cts', true],
    ['return 1;', 'a.cts', true],
  ];
  for (const [code, filename, ok] of rows) {
    assert.equal(parses(code, filename), ok, `${filename}: ${code}`);
  }
});

test('the result has code and, only when asked, map', { skip: needsPrinter }, () => {
  const empty = transform('', { moduleName: 'r' });
  assert.deepEqual(Object.keys(empty), ['code']);
  assert.equal('map' in empty, false);
  assert.equal(typeof empty.code, 'string');
  const descriptor = Object.getOwnPropertyDescriptor(empty, 'code');
  assert.deepEqual(
    { writable: descriptor.writable, enumerable: descriptor.enumerable, configurable: descriptor.configurable },
    { writable: true, enumerable: true, configurable: true },
  );
  assert.equal(Object.getPrototypeOf(empty), Object.prototype);

  assert.equal('map' in transform('let a = 1;', { moduleName: 'r', sourceMap: false }), false);

  const rows = [
    [{ moduleName: 'r', sourceMap: true }, 'input.jsx'],
    [{ moduleName: 'r', sourceMap: true, filename: 'src/App.tsx' }, 'src/App.tsx'],
  ];
  for (const [options, source] of rows) {
    const result = transform('let a = 1;\nlet b = a;\n', options);
    assert.deepEqual(Object.keys(result), ['code', 'map']);
    const map = JSON.parse(result.map);
    assert.equal(map.version, 3);
    assert.deepEqual(map.sources, [source]);
    assert.equal(typeof map.mappings, 'string');
    assert.ok(map.mappings.length > 0);
  }
  // Calls keep nothing: the same input gives the same output.
  assert.deepEqual(transform('let a = 1;', { moduleName: 'r' }), transform('let a = 1;', { moduleName: 'r' }));
});

test('source text of every width crosses into the compiler and back intact', { skip: needsPrinter }, () => {
  // ASCII, Latin-1 (one byte per unit in the host, two in UTF-8), wider BMP text and astral
  // characters, alone and after ASCII runs on either side of the 8, 16 and 32 unit steps of the
  // conversions; the map's sourcesContent must hold the input exactly.
  const texts = ['plain', '\u00e9', 'caf\u00e9', '\u00e9' + 'x'.repeat(40), '\u4e2d\u6587', '\u{1F600}', 'x'.repeat(17) + '\u00ff'];
  for (const text of texts) {
    for (const pad of [0, 1, 7, 8, 15, 16, 31, 32, 33, 100]) {
      const code = `const s = "${'a'.repeat(pad)}${text}";`;
      const result = transform(code, { moduleName: 'r', sourceMap: true });
      assert.equal(result.code, code, JSON.stringify(text));
      assert.deepEqual(JSON.parse(result.map).sourcesContent, [code]);
    }
  }
});

test('large output reaches the caller intact and outlives collections', { skip: needsPrinter }, () => {
  // Results from about 128 KiB on are strings over the compiler's own buffers; they must hold
  // the right text for as long as the caller keeps them, ASCII or not, code and map alike. The
  // sizes fall on either side of that bound (in UTF-8 bytes and in UTF-16 units) and far past it.
  const v8 = require('node:v8');
  const vm = require('node:vm');
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const lines = (text, count) => Array.from({ length: count }, (_, i) => `const a${i} = "${text}${i}";\n`).join('');
  const kept = [];
  for (const count of [2000, 2500, 6000, 50000]) {
    for (const code of [lines('ascii', count), lines('caf\u00e9 \u4e2d \u{1F600}', count)]) {
      kept.push([code, transform(code, { moduleName: 'r', sourceMap: true })]);
    }
  }
  assert.ok(kept.at(-1)[0].length > 1 << 20);
  gc();
  gc();
  for (const [code, result] of kept) {
    // Printed as read, less the final line break.
    assert.equal(result.code, code.slice(0, -1));
    const map = JSON.parse(result.map);
    assert.deepEqual(map.sourcesContent, [code]);
    // The map is ASCII whatever the source holds: other characters are escaped.
    assert.ok(!/[^\x00-\x7f]/.test(result.map));
  }
});

test('a lone surrogate in the source or an option reads as U+FFFD; a pair stays one character', { skip: needsPrinter }, () => {
  // Lone halves at the start, middle and end of a run, two highs before a low, a low before a
  // high, and a high cut off by the end of the text.
  const rows = [
    ['const s = "\uD800";', 'const s = "\uFFFD";'],
    ['const s = "a\uDC00b";', 'const s = "a\uFFFDb";'],
    ['// \uDBFF\uDBFF\uDC00\nx;', '// \uFFFD\u{10FC00}\nx;'],
    ['const s = "\uDC00\uD800";', 'const s = "\uFFFD\uFFFD";'],
    ['const s = "' + 'x'.repeat(20) + '\uD83D\uDE00\uD83D";', 'const s = "' + 'x'.repeat(20) + '\u{1F600}\uFFFD";'],
    ['x; //\uD83D', 'x; //\uFFFD', 'x; //\uFFFD\n'],
  ];
  for (const [code, read, printed = read] of rows) {
    const result = transform(code, { filename: 'a.jsx', moduleName: 'r', sourceMap: true });
    assert.equal(result.code, printed, JSON.stringify(code));
    assert.deepEqual(JSON.parse(result.map).sourcesContent, [read]);
  }
  const jsx = transform('const e = <p>\uD800 \uDE00</p>;', { filename: 'a.jsx', moduleName: 'm\uD800' }).code;
  assert.ok(jsx.includes('from "m\uFFFD"'), jsx);
  assert.ok(jsx.includes('<p>\uFFFD \uFFFD'), jsx);
  // Error positions count the replacement as the one character it is.
  assert.deepEqual(thrown(() => transform('let s = "\uD800" +;', { moduleName: 'r' })).loc, { line: 1, column: 13 });
  assert.equal(thrown(() => transform('let \uD800 = 1;', { moduleName: 'r' })).message, 'Unexpected character `\uFFFD`');
});

test('a module without JSX prints the same in every mode', { skip: needsPrinter }, () => {
  const code = 'import { a } from "x";\nexport const b = a + 1;\nfunction f(c) {\n\treturn c * b;\n}\n';
  const outputs = ['dom', 'ssr', 'universal', 'dynamic', undefined].map(
    (generate) => transform(code, { moduleName: 'r', generate, renderers: [{ name: 'dom', elements: ['div'] }] }).code,
  );
  for (const out of outputs) assert.equal(out, outputs[0]);
  assert.match(outputs[0], /export const b = a \+ 1;/);
  assert.doesNotMatch(outputs[0], /from "r"/);
});

test('a DOM transformer failure carries the position of the construct that failed', { skip: needsParser }, () => {
  const LISTENER = 'GenericFailure, An on: or oncapture: listener must be an expression in braces';
  const NAMESPACE = 'GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet';
  const rows = [
    ['const el = <div><p on:x="1"/></div>;', LISTENER, { line: 1, column: 19 }],
    // Lines and UTF-16 columns, inside a call argument.
    ['const s = "é😀";\nfoo(<p>{a}</p>, <div\n  x:y="1"/>);', NAMESPACE, { line: 3, column: 2 }],
    // A nested element that fails is reported while its parent compiles...
    ['const el = <div a={<i x:y="1"/>}/>;', NAMESPACE, { line: 1, column: 22 }],
    // ...until the parent fails too: then the parent's failure and position replace it.
    ['const el = <div a={<i x:y="1"/>} on:x="1"></div>;', LISTENER, { line: 1, column: 33 }],
    // The first failing statement is reported, not the later one.
    ['const a = <i x:y="1"/>;\nconst b = <div on:x="1"/>;', NAMESPACE, { line: 1, column: 13 }],
    ['class A { f = <div><p on:x/></div>; }', LISTENER, { line: 1, column: 22 }],
  ];
  for (const [code, message, loc] of rows) {
    const err = thrown(() => transform(code, { moduleName: 'r' }));
    assertError(err, message);
    assert.deepEqual(err.loc, loc, code);
  }
});

test('generated code maps back to the JSX it came from', () => {
  const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');
  const source = 'const a = <Comp x={1} />;\nconst b = <div>{count()}</div>;';
  const { code, map } = transform(source, { moduleName: 'r', filename: 'a.jsx', sourceMap: true });
  const traced = new TraceMap(map);
  const lines = code.split('\n');
  // Each name in the output, and where it stands in the input.
  for (const [needle, original] of [['Comp,', 'Comp'], ['count)', 'count']]) {
    const line = lines.findIndex((l) => l.includes(needle));
    assert.ok(line >= 0, needle);
    const pos = originalPositionFor(traced, { line: line + 1, column: lines[line].indexOf(needle) });
    const inputLine = source.split('\n')[pos.line - 1];
    assert.equal(inputLine.slice(pos.column, pos.column + original.length), original, needle);
  }
});

'use strict';
// Odd and hostile input: each call compiles to code that parses and keeps the values it was
// given, or throws a clear Error; nothing crashes the process.
const test = require('node:test');
const assert = require('node:assert');
const { TraceMap, originalPositionFor } = require('@jridgewell/trace-mapping');

const { addon, parseOutput, nodes, stringValues, outputCarries, attempt } = require('./helpers');

const opts = { moduleName: 'r', filename: 'App.jsx' };

function compile(code, options = opts) {
  const { result, error } = attempt(code, options);
  if (error) assert.fail(`expected ${JSON.stringify(code.slice(0, 80))} to compile: ${error.message}`);
  parseOutput(result.code);
  return result;
}

test('a code argument that is not a string fails with StringExpected', () => {
  const values = [undefined, null, 42, true, {}, [], Symbol('s'), 10n, () => 'x', new String('x'), Buffer.from('x')];
  for (const value of values) {
    assert.throws(
      () => addon.transform(value, opts),
      (err) => err instanceof Error && err.code === 'StringExpected' && err.message.length > 0,
      `code = ${typeof value}`,
    );
  }
  assert.throws(() => addon.transform(), (err) => err instanceof Error && err.code === 'StringExpected');
});

test('lone surrogates compile; escaped ones keep their exact value', () => {
  // A raw lone surrogate cannot cross into UTF-8: it arrives as U+FFFD.
  for (const raw of ['\uD800', '\uDFFF', 'a\uDC00b', '\uDBFF\uDBFF']) {
    const { code } = compile(`const s = "${raw}";\nconst el = <div title="${raw}">{s}${raw}</div>;`);
    const init = [...nodes(parseOutput(code))].find((n) => n.type === 'VariableDeclarator' && n.id.name === 's').init;
    assert.strictEqual(init.value, raw.toWellFormed());
  }
  const { code } = compile('const s = "\\uD800";\nconst t = `\\uDC00`;\nconst el = <div>{s}</div>;');
  const values = stringValues(parseOutput(code));
  assert.ok(values.includes('\uD800'), 'escaped lead surrogate kept');
  assert.ok(values.includes('\uDC00'), 'escaped trail surrogate kept in a template');
});

test('NUL characters inside literals and JSX text are kept; elsewhere they are a syntax error', () => {
  const cases = [
    ['const s = "a\0b";\nconst el = <div>{s}</div>;', 'a\0b'],
    ['const t = `a\0b`;\nconst el = <div>{t}</div>;', 'a\0b'],
    ['const el = <div>a\0b</div>;', 'a\0b'],
    ['const el = <div title="a\0b" />;', 'a\0b'],
  ];
  for (const [code, value] of cases) {
    assert.ok(outputCarries(compile(code).code, value), JSON.stringify(code));
  }
  for (const code of ['\0', 'const a\0 = 1;', 'const el = <div\0/>;']) {
    const { error } = attempt(code, opts);
    assert.ok(error, `${JSON.stringify(code)} must not compile`);
    assert.strictEqual(error.code, 'GenericFailure');
  }
});

test('a byte order mark at the start is skipped and inside the code is white space', () => {
  const plain = compile('const el = <div id="a">{x}</div>;').code;
  assert.strictEqual(compile('\uFEFFconst el = <div id="a">{x}</div>;').code.replace(/^\uFEFF/, ''), plain);
  compile('const\uFEFFel = <div />;');
  assert.ok(outputCarries(compile('const s = "\uFEFF";\nconst el = <i>{s}</i>;').code, '\uFEFF'));
});

test('CR, CRLF, U+2028 and U+2029 end line comments', () => {
  for (const eol of ['\n', '\r\n', '\r', '\u2028', '\u2029']) {
    const { code } = compile(`// note${eol}const el = <div />;${eol}// end`);
    const declared = [...nodes(parseOutput(code))].some((n) => n.type === 'VariableDeclarator' && n.id.name === 'el');
    assert.ok(declared, `the declaration after a comment ended by ${JSON.stringify(eol)} is kept`);
  }
});

test('line ends inside templates and JSX keep their values', () => {
  const { code } = compile('const t = `a\r\nb\rc`;\nconst el = <div title={t}>{t}</div>;');
  assert.ok(stringValues(parseOutput(code)).includes('a\nb\nc'), 'template cooked value normalises CR and CRLF');
  for (const eol of ['\r\n', '\r']) {
    const text = compile(`const el = <div>${eol}  first${eol}  second${eol}</div>;`).code;
    assert.ok(outputCarries(text, 'first') && outputCarries(text, 'second'));
  }
});

test('source map lines follow CR and CRLF line ends', () => {
  for (const eol of ['\r\n', '\r']) {
    const source = ['const a = 1;', 'const b = 2;', 'export const el = <div>{a}</div>;'].join(eol);
    const { code, map } = compile(source, { ...opts, sourceMap: true });
    const lines = code.split(/\r\n|\r|\n/);
    const line = lines.findIndex((l) => /const b = 2/.test(l));
    assert.ok(line >= 0, code);
    const pos = originalPositionFor(new TraceMap(map), { line: line + 1, column: lines[line].indexOf('b') });
    assert.strictEqual(pos.line, 2, `mapping of line 2 with ${JSON.stringify(eol)} line ends`);
  }
});

test('U+2028 and U+2029 inside strings, templates and JSX are kept', () => {
  for (const ch of ['\u2028', '\u2029']) {
    const cases = [
      [`const s = "a${ch}b";\nconst el = <div>{s}</div>;`, `a${ch}b`],
      [`const s = \`a${ch}b\`;\nconst el = <div>{s}</div>;`, `a${ch}b`],
      [`const el = <div title="a${ch}b" />;`, `a${ch}b`],
      [`const el = <div>a${ch}b</div>;`, 'a'],
      ['const s = "a\\u2028b";\nconst el = <div>{s}</div>;', 'a\u2028b'],
    ];
    for (const [source, value] of cases) {
      for (const generate of ['dom', 'ssr', 'universal']) {
        const { result, error } = attempt(source, { ...opts, generate });
        if (error) {
          assert.strictEqual(error.code, 'GenericFailure');
          continue;
        }
        assert.ok(outputCarries(result.code, value), `${generate}: ${JSON.stringify(source)}`);
      }
    }
  }
});

test('100 MB of input compiles', () => {
  const size = 100 * 1024 * 1024;
  const big = 'x'.repeat(size);
  {
    const { code } = compile(`const s = "${big}";\nexport const el = <div>{s}</div>;`);
    assert.ok(code.length > size && code.includes(big.slice(0, 1000)));
  }
  {
    const { code } = compile(`/*${big}*/\nexport const el = <div>{1}</div>;`);
    assert.ok(code.length > 1000);
  }
  {
    const { error } = attempt(`const s = "${big}`, opts);
    assert.ok(error && error.code === 'GenericFailure', 'unterminated 100 MB string is a syntax error');
  }
});

test('module and file names with quotes, backslashes, line ends and </script> are escaped', () => {
  const names = ['a"b', "a'b", 'a\\b', 'a\nb', 'a\r\nb', 'a\u2028b', '</script>', '${x}`', 'a\0b', '\uD83D\uDE00'];
  const source = 'export const el = <div onClick={go} ref={r}>{x}<Comp /></div>;';
  for (const moduleName of names) {
    for (const generate of ['dom', 'ssr', 'universal', 'dynamic']) {
      const { result, error } = attempt(source, { ...opts, moduleName, generate });
      if (error) {
        assert.strictEqual(error.code, 'GenericFailure');
        continue;
      }
      const imports = [...nodes(parseOutput(result.code))].filter((n) => n.type === 'ImportDeclaration');
      assert.ok(imports.length > 0, `${generate} output imports its helpers`);
      for (const decl of imports) assert.strictEqual(decl.source.value, moduleName, generate);
    }
  }
  for (const name of names) {
    const filename = `src/${name}/App.jsx`;
    const { code, map } = compile(source, { ...opts, filename, sourceMap: true });
    assert.ok(code.length > 0);
    assert.deepStrictEqual(JSON.parse(map).sources, [filename]);
  }
});

'use strict';
// The jsxc command line on a temporary folder: outputs, maps, messages and exit statuses.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { needsPrinter, needsTypeScript } = require('./helpers');
const { parseArgs, formatError } = require('../../bin/jsxc');
const { OPTIONS } = require('../../bin/options');
const acorn = require('acorn');

const JSXC = path.resolve(__dirname, '..', '..', 'bin', 'jsxc.js');

function jsxc(args, opts = {}) {
  const r = spawnSync(process.execPath, [JSXC, ...args], { encoding: 'utf8', ...opts });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

function tempTree(files) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-test-'));
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

test('--help documents every option flag', () => {
  const r = jsxc(['--help']);
  assert.equal(r.status, 0);
  for (const flag of ['--out-dir', '--out-file', '--watch', '--source-maps', '--keep-file-extension', '--out-file-extension',
    '--config', '--source-map', '--jobs', '--filename', '--no-']) {
    assert.ok(r.stdout.includes(flag), flag);
  }
  for (const { key } of OPTIONS) {
    const flag = `--${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
    assert.ok(r.stdout.includes(flag), flag);
  }
  // Every TransformOptions key but filename (which comes from each input) has a flag.
  assert.equal(OPTIONS.length, 19);
});

test('flags become transform options', () => {
  const rows = [
    [['--module-name', 'rt', 'a.jsx'], { moduleName: 'rt' }],
    [['--module-name=rt', '--generate', 'ssr', '--hydratable', 'a.jsx'], { moduleName: 'rt', generate: 'ssr', hydratable: true }],
    [['--no-delegate-events', '--omit-quotes=false', '--dev=true'], { delegateEvents: false, omitQuotes: false, dev: true }],
    [['--built-ins', 'For, Show', '--delegated-events=input,scroll'], { builtIns: ['For', 'Show'], delegatedEvents: ['input', 'scroll'] }],
    [['--static-marker', '', '--source-map'], { staticMarker: '', sourceMap: true }],
    [['--renderers', '[{"name":"dom","elements":["div"]}]'], { renderers: [{ name: 'dom', elements: ['div'] }] }],
    [['--omit-nested-closing-tags', '--no-omit-last-closing-tag', '--no-inline-styles', '--no-effect-wrapper',
      '--no-wrap-conditionals', '--no-memo-wrapper', '--no-context-to-custom-elements', '--no-omit-attribute-spacing'],
    { omitNestedClosingTags: true, omitLastClosingTag: false, inlineStyles: false, effectWrapper: false,
      wrapConditionals: false, memoWrapper: false, contextToCustomElements: false, omitAttributeSpacing: false }],
  ];
  for (const [argv, options] of rows) assert.deepEqual(parseArgs(argv).options, options, argv.join(' '));
  assert.deepEqual(parseArgs(['a.jsx', '--', '--b.jsx']).inputs, ['a.jsx', '--b.jsx']);
});

test('usage errors exit with 2', () => {
  const dir = tempTree({ 'a.js': 'let a;\n', 'b.js': 'let b;\n', 'bad.json': '{"moduleName": "r", "modulName": "x"}', 'list.json': '[]' });
  const rows = [
    [[], /no input files/],
    [['--bogus', 'a.js'], /unknown option --bogus/],
    [['--module-name'], /needs a value/],
    [['--jobs', '0', 'a.js'], /positive whole number/],
    [['--hydratable=maybe', 'a.js'], /true or false/],
    [['--renderers', '[oops', 'a.js'], /takes JSON/],
    [['a.js', 'b.js'], /need --out-dir/],
    [['.'], /need --out-dir/],
    [['missing.jsx'], /no such file/],
    [['--config', 'bad.json', 'a.js'], /unknown option "modulName"/],
    [['--config', 'list.json', 'a.js'], /JSON object/],
    [['--config', 'nope.json', 'a.js'], /cannot read config/],
    [['--filename', 'x.tsx', 'a.js', 'b.js', '-d', 'out'], /single input/],
    [['--out-file', 'o.js', 'a.js', 'b.js'], /--out-file takes one input file/],
    [['--out-file', 'o.js', '.'], /--out-file takes one input file/],
    [['-d', 'out', '--out-file', 'o.js', 'a.js'], /cannot be used together/],
    [['-o', 'o.js', '-d', 'out', 'a.js'], /not both/],
    [['--watch', 'a.js'], /--watch needs --out-dir or --out-file/],
    [['--source-maps=maybe', 'a.js'], /true, inline, both or false/],
    [['--out-file-extension', 'a/b', '-d', 'out', 'a.js'], /takes an extension/],
  ];
  for (const [args, message] of rows) {
    const r = jsxc(args, { cwd: dir });
    assert.equal(r.status, 2, args.join(' '));
    assert.match(r.stderr, message, args.join(' '));
  }
});

test('failures print path:line:column with the line and a caret, and other files still compile', () => {
  const frame = formatError(
    { display: 'src/App.jsx' },
    { source: 'let a = 1;\n\tlet b = <div>;\n', error: { message: 'Unexpected token', loc: { line: 2, column: 13 } } },
  );
  assert.equal(frame, 'src/App.jsx:2:14: Unexpected token\n 2 | \tlet b = <div>;\n   | \t            ^\n');
  assert.equal(formatError({ display: 'a.js' }, { error: { message: 'boom' } }), 'a.js: boom\n');
  const long = `${'x'.repeat(300)}@${'y'.repeat(300)}`;
  const windowed = formatError({ display: 'a.js' }, { source: long, error: { message: 'm', loc: { line: 1, column: 300 } } });
  const [, shown, caret] = windowed.split('\n');
  assert.equal(shown.indexOf('@'), caret.indexOf('^'));
  assert.ok(shown.length < 200);

  // A bad option from --config fails every file the same way, reported per file.
  const dir = tempTree({ 'src/a.jsx': 'let a;\n', 'src/b/c.tsx': 'let c;\n', 'cfg.json': '{"moduleName": "r", "hydratable": "yes"}' });
  const r = jsxc(['--config', 'cfg.json', '--out-dir', 'out', 'src'], { cwd: dir });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /^src\/a\.jsx: .* on TransformOptions\.hydratable$/m);
  assert.match(r.stderr, /^src\/b\/c\.tsx: .* on TransformOptions\.hydratable$/m);
  assert.match(r.stderr, /0 files compiled, 2 failed/);
  // A flag overrides the config: the option error is gone.
  const fixed = jsxc(['--config', 'cfg.json', '--hydratable', '--out-dir', 'out', 'src'], { cwd: dir });
  assert.doesNotMatch(fixed.stderr, /TransformOptions\.hydratable/);
});

test('--out-dir writes compiled files and maps under the same relative paths', { skip: needsPrinter }, () => {
  const dir = tempTree({
    'src/util.js': 'export const twice = (x) => x * 2;\n',
    'src/deep/types.ts': 'export const n = 1;\n',
    'src/deep/skip.d.ts': 'export declare const x: number;\n',
    'src/node_modules/dep/index.js': 'module.exports = 1;\n',
    'src/bad.js': 'const a = 1;\nconst b = ;\n',
    'src/notes.txt': 'not code',
  });
  const r = jsxc(['--module-name', 'r', '--source-map', '--out-dir', 'dist', 'src'], { cwd: dir });
  assert.equal(r.status, 1, r.stderr);
  assert.match(r.stderr, /^src\/bad\.js:2:11: .+\n 2 \| const b = ;\n   \|           \^$/m);
  assert.match(r.stderr, /2 files compiled, 1 failed/);
  const out = (p) => path.join(dir, 'dist', p);
  assert.deepEqual(fs.readdirSync(path.join(dir, 'dist')).sort(), ['deep', 'util.js', 'util.js.map']);
  assert.deepEqual(fs.readdirSync(out('deep')).sort(), ['types.ts', 'types.ts.map']);
  assert.match(fs.readFileSync(out('util.js'), 'utf8'), /twice[\s\S]*\/\/# sourceMappingURL=util\.js\.map\n$/);
  const map = JSON.parse(fs.readFileSync(out('deep/types.ts.map'), 'utf8'));
  assert.equal(map.version, 3);
  assert.deepEqual(map.sources, ['../../src/deep/types.ts']);
  assert.equal(map.file, 'types.ts');

  // File arguments are placed relative to their common folder.
  const files = jsxc(['--module-name', 'r', '-d', 'dist2', 'src/util.js', 'src/deep/types.ts'], { cwd: dir });
  assert.equal(files.status, 0, files.stderr);
  assert.ok(fs.existsSync(path.join(dir, 'dist2', 'util.js')));
  assert.ok(fs.existsSync(path.join(dir, 'dist2', 'deep', 'types.ts')));
  assert.equal(fs.existsSync(path.join(dir, 'dist2', 'util.js.map')), false);

  // An output folder inside the input folder is not compiled again on the next run.
  const inside = tempTree({ 'src/a.js': 'export const a = 1;\n' });
  for (let run = 0; run < 2; run++) {
    const again = jsxc(['--module-name', 'r', '-d', 'src/out', 'src'], { cwd: inside });
    assert.equal(again.status, 0, again.stderr);
    assert.match(again.stderr, /1 file compiled/);
  }
  assert.deepEqual(fs.readdirSync(path.join(inside, 'src', 'out')), ['a.js']);
});

test('one file goes to standard output; "-" reads standard input', { skip: needsPrinter }, () => {
  const dir = tempTree({ 'a.js': 'export const a = 1;\n' });
  const r = jsxc(['--module-name', 'r', 'a.js'], { cwd: dir });
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stdout, /export const a = 1;/);
  const mapped = jsxc(['--module-name', 'r', '--source-map', 'a.js'], { cwd: dir });
  const url = mapped.stdout.match(/\/\/# sourceMappingURL=data:application\/json;charset=utf-8;base64,(\S+)\n$/);
  assert.ok(url, mapped.stdout);
  assert.deepEqual(JSON.parse(Buffer.from(url[1], 'base64').toString()).sources, ['a.js']);
  const stdin = jsxc(['--module-name', 'r', '--filename', 'x.mjs', '--source-map', '-'], { cwd: dir, input: 'export let n = 1;\n' });
  assert.equal(stdin.status, 0, stdin.stderr);
  assert.match(stdin.stdout, /export let n = 1;/);
  const inline = stdin.stdout.match(/base64,(\S+)\n$/);
  assert.deepEqual(JSON.parse(Buffer.from(inline[1], 'base64').toString()).sources, ['x.mjs']);
  // --filename decides the syntax: a script name rejects module syntax only where it must.
  const jsx = jsxc(['--module-name', 'r', '--filename', 'x.js', '-'], { cwd: dir, input: 'const el = <div />;\n' });
  assert.equal(jsx.status, 1);
  assert.match(jsx.stderr, /^<stdin>:1:12: /);
});

test('many files compile on worker threads with the same output as one thread', { skip: needsPrinter }, () => {
  const files = {};
  for (let i = 0; i < 24; i++) files[`src/m${i}.js`] = `export function f${i}(a) {\n  return a + ${i};\n}\n`;
  files['src/zz-bad.js'] = 'let = = ;\n';
  const dir = tempTree(files);
  const parallel = jsxc(['--module-name', 'r', '--source-map', '-j', '4', '-d', 'p', 'src'], { cwd: dir });
  const serial = jsxc(['--module-name', 'r', '--source-map', '-j', '1', '-d', 's', 'src'], { cwd: dir });
  assert.equal(parallel.status, 1);
  assert.equal(serial.status, 1);
  const summary = (text) => text.replace(/ into \S+ in \d+(\.\d+)? m?s/, '');
  assert.equal(summary(parallel.stderr), summary(serial.stderr));
  const names = fs.readdirSync(path.join(dir, 's')).sort();
  assert.equal(names.length, 48);
  assert.deepEqual(fs.readdirSync(path.join(dir, 'p')).sort(), names);
  for (const name of names) {
    assert.equal(fs.readFileSync(path.join(dir, 'p', name), 'utf8'), fs.readFileSync(path.join(dir, 's', name), 'utf8'), name);
  }
});

test('the README command compiles the example app', { skip: needsPrinter }, () => {
  const root = path.resolve(__dirname, '..', '..');
  const r = jsxc(['--module-name', 'my-runtime', 'examples/counter.jsx'], { cwd: root });
  assert.equal(r.status, 0, r.stderr);
  assert.match(r.stdout, /from "my-runtime"/);
  // No JSX is left: plain JavaScript parses it.
  acorn.parse(r.stdout, { ecmaVersion: 'latest', sourceType: 'module' });
});

test('the example app compiles with its config', { skip: needsPrinter || needsTypeScript }, () => {
  const root = path.resolve(__dirname, '..', '..');
  const all = jsxc(['--config', 'examples/jsxc.config.json', '-q', '-d', fs.mkdtempSync(path.join(os.tmpdir(), 'jsxc-ex-')), 'examples'], { cwd: root });
  assert.equal(all.status, 0, all.stderr);
});

test('-s takes an optional mode; -o is --out-file for one input file', () => {
  const rows = [
    [['-s', 'a.jsx'], 'true', ['a.jsx']],
    [['-s', 'inline', 'a.jsx'], 'inline', ['a.jsx']],
    [['--source-maps', 'both', 'a.jsx'], 'both', ['a.jsx']],
    [['--source-maps=false', 'a.jsx'], false, ['a.jsx']],
    [['a.jsx', '-s'], 'true', ['a.jsx']],
    [['a.jsx'], undefined, ['a.jsx']],
  ];
  for (const [argv, mode, inputs] of rows) {
    const args = parseArgs(argv);
    assert.equal(args.sourceMaps, mode, argv.join(' '));
    assert.deepEqual(args.inputs, inputs, argv.join(' '));
  }
  const short = parseArgs(['-o', 'out.js', '-d', 'dist', '-w', '--keep-file-extension', '--out-file-extension', 'mjs']);
  assert.deepEqual([short.outShort, short.outDir, short.watch, short.keepExtension, short.outExtension], ['out.js', 'dist', true, true, '.mjs']);
});

test('output extensions: .jsx becomes .js and .tsx .ts unless kept or set', { skip: needsPrinter || needsTypeScript }, () => {
  const sources = {
    'src/a.jsx': 'export const a = <p>a</p>;\n',
    'src/b.tsx': 'export const b: number = 1;\n',
    'src/c.mjs': 'export const c = 1;\n',
    'src/d.cjs': 'exports.d = 1;\n',
    'src/e.mts': 'export const e: number = 1;\n',
    'src/f.cts': 'export const f: number = 1;\n',
    'src/g.js': 'export const g = 1;\n',
    'src/h.ts': 'export const h: number = 1;\n',
  };
  const dir = tempTree(sources);
  const rows = [
    [[], ['a.js', 'b.ts', 'c.mjs', 'd.cjs', 'e.mts', 'f.cts', 'g.js', 'h.ts']],
    [['--keep-file-extension'], ['a.jsx', 'b.tsx', 'c.mjs', 'd.cjs', 'e.mts', 'f.cts', 'g.js', 'h.ts']],
    [['--out-file-extension', '.mjs'], ['a.mjs', 'b.mjs', 'c.mjs', 'd.mjs', 'e.mjs', 'f.mjs', 'g.mjs', 'h.mjs']],
  ];
  for (const [flags, names] of rows) {
    const out = fs.mkdtempSync(path.join(dir, 'out-'));
    const r = jsxc(['--module-name', 'r', ...flags, '-d', out, 'src'], { cwd: dir });
    assert.equal(r.status, 0, r.stderr);
    assert.deepEqual(fs.readdirSync(out).sort(), names, flags.join(' '));
    // The renamed outputs hold the compiled code, types kept where the input had them.
    if (!flags.length) {
      acorn.parse(fs.readFileSync(path.join(out, 'a.js'), 'utf8'), { ecmaVersion: 'latest', sourceType: 'module' });
      assert.match(fs.readFileSync(path.join(out, 'b.ts'), 'utf8'), /export const b: number = 1;/);
    }
  }

  // Two inputs that would land on one output are refused before anything is written.
  const clash = tempTree({ 'src/a.jsx': 'export {};\n', 'src/a.js': 'export {};\n' });
  const r = jsxc(['--module-name', 'r', '-d', 'dist', 'src'], { cwd: clash });
  assert.equal(r.status, 2);
  assert.match(r.stderr, /src\/a\.js and src\/a\.jsx would both be written to dist\/a\.js/);
  assert.equal(fs.existsSync(path.join(clash, 'dist')), false);
});

test('--out-file and the source map modes; the summary gives the time', { skip: needsPrinter }, () => {
  const dir = tempTree({ 'src/app.jsx': 'export const app = <main>hi</main>;\n' });
  const inlineMap = (code) => {
    const m = code.match(/\/\/# sourceMappingURL=data:application\/json;charset=utf-8;base64,(\S+)\n$/);
    return m && JSON.parse(Buffer.from(m[1], 'base64').toString());
  };
  const rows = [
    // flags, map file written, comment in the code
    [['-s'], true, 'file'],
    [['--source-map'], true, 'file'],
    [['-s', 'true'], true, 'file'],
    [['-s', 'inline'], false, 'inline'],
    [['-s', 'both'], true, 'inline'],
    [[], false, null],
  ];
  for (const [flags, mapFile, comment] of rows) {
    const out = path.join(fs.mkdtempSync(path.join(dir, 'o-')), 'lib', 'app.js');
    const r = jsxc(['--module-name', 'r', ...flags, '--out-file', out, 'src/app.jsx'], { cwd: dir });
    assert.equal(r.status, 0, r.stderr);
    assert.match(r.stderr, /^jsxc: 1 file compiled into \S+app\.js in \d+ ms\n$/, flags.join(' '));
    const code = fs.readFileSync(out, 'utf8');
    assert.equal(fs.existsSync(`${out}.map`), mapFile, flags.join(' '));
    if (comment === 'file') assert.match(code, /\/\/# sourceMappingURL=app\.js\.map\n$/);
    if (comment === 'inline') assert.deepEqual(inlineMap(code).sources, ['../../src/app.jsx']);
    if (comment === null) assert.doesNotMatch(code, /sourceMappingURL/);
    if (mapFile) assert.deepEqual(JSON.parse(fs.readFileSync(`${out}.map`, 'utf8')).sources, ['../../src/app.jsx']);
    acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
  }

  // -o with a folder of inputs still writes into a folder, and says how to ask for that.
  const folder = jsxc(['--module-name', 'r', '-o', 'dist', 'src'], { cwd: dir });
  assert.equal(folder.status, 0, folder.stderr);
  assert.match(folder.stderr, /-o with a directory writes into the folder dist; -d\/--out-dir says so/);
  assert.ok(fs.existsSync(path.join(dir, 'dist', 'app.js')));
  const one = jsxc(['--module-name', 'r', '-o', 'one.js', 'src/app.jsx'], { cwd: dir });
  assert.equal(one.status, 0, one.stderr);
  assert.ok(fs.statSync(path.join(dir, 'one.js')).isFile());
});

test('a terminal shows a progress line while many files compile', { skip: needsPrinter }, (t) => {
  // `script` runs the command on a pseudo-terminal.
  const probe = spawnSync('script', ['-qc', 'true', '/dev/null']);
  if (probe.error || probe.status !== 0) {
    t.skip('no script(1) to provide a terminal');
    return;
  }
  const files = {};
  for (let i = 0; i < 12; i++) files[`src/m${i}.jsx`] = `export const m${i} = <b>${i}</b>;\n`;
  const dir = tempTree(files);
  const command = `${JSON.stringify(process.execPath)} ${JSON.stringify(JSXC)} --module-name r -j 2 -d dist src`;
  const r = spawnSync('script', ['-qec', command, '/dev/null'], { cwd: dir, encoding: 'utf8' });
  assert.equal(r.status, 0, r.stdout);
  assert.match(r.stdout, /\r\x1b\[Kjsxc: 12\/12 files/);
  assert.match(r.stdout, /jsxc: 12 files compiled into dist in \d+ ms/);
});

test('--watch compiles changed and new files again and reports errors without exiting', { skip: needsPrinter, timeout: 30_000 }, async () => {
  const dir = tempTree({ 'src/a.jsx': 'export const a = <p>one</p>;\n' });
  const child = require('node:child_process').spawn(process.execPath, [JSXC, '--module-name', 'r', '-w', '-d', 'dist', 'src'], { cwd: dir });
  let stderr = '';
  const waiters = [];
  child.stderr.on('data', (chunk) => {
    stderr += chunk;
    for (const w of [...waiters]) if (w.re.test(stderr)) {
      waiters.splice(waiters.indexOf(w), 1);
      w.resolve();
    }
  });
  /** Resolves once stderr has matched `re` since `from`. */
  const seen = (re) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`timed out waiting for ${re} in:\n${stderr}`)), 10_000);
      const w = { re, resolve: () => { clearTimeout(timer); resolve(); } };
      if (re.test(stderr)) w.resolve();
      else waiters.push(w);
    });
  const out = (name) => fs.readFileSync(path.join(dir, 'dist', name), 'utf8');
  try {
    await seen(/watching for changes/);
    assert.match(out('a.js'), /<p>one/);

    fs.writeFileSync(path.join(dir, 'src', 'a.jsx'), 'export const a = <p>two</p>;\n');
    await seen(/src\/a\.jsx compiled in \d+ ms/);
    assert.match(out('a.js'), /<p>two/);

    fs.writeFileSync(path.join(dir, 'src', 'a.jsx'), 'export const a = <p>three</div>;\n');
    await seen(/src\/a\.jsx:1:\d+: .*\n 1 \| export const a = <p>three<\/div>;/);
    assert.equal(child.exitCode, null, 'still watching after an error');
    assert.match(out('a.js'), /<p>two/, 'the last good output stays');

    fs.mkdirSync(path.join(dir, 'src', 'deep'));
    fs.writeFileSync(path.join(dir, 'src', 'deep', 'b.tsx'), 'export const b: number = 2;\n');
    await seen(/src\/deep\/b\.tsx compiled/);
    assert.match(out('deep/b.ts'), /export const b: number = 2;/);
  } finally {
    child.kill();
  }
});

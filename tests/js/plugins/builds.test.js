'use strict';
// The example app built by every bundler through the package's plugin subpaths: each bundle is
// plain JavaScript with the runtime imported from moduleName and a map that leads back to the
// .tsx and .jsx lines. The hosts without a TypeScript step of their own get one after ours.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { EXAMPLES, OPTIONS, skip, tempDir, viteDevServer, runCompiler, assertPlainJs, assertMapsToSource, assertAppBundle } = require('./helpers');

const ENTRY = path.join(EXAMPLES, 'main.jsx');
const opts = { skip };

function read(dir, name) {
  return fs.readFileSync(path.join(dir, name), 'utf8');
}

test('Vite build', opts, async () => {
  const { build } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  const out = tempDir('vite');
  const result = await build({
    root: EXAMPLES,
    configFile: false,
    logLevel: 'silent',
    plugins: [jsx(OPTIONS)],
    build: {
      outDir: out,
      sourcemap: true,
      minify: false,
      rolldownOptions: { external: ['my-runtime'], input: ENTRY, output: { entryFileNames: 'app.js' } },
    },
  });
  assert.ok(result);
  await assertAppBundle(read(out, 'app.js'), read(out, 'app.js.map'), 'vite');
});

test('Vite dev server: client modules get DOM output, server modules SSR output', opts, async () => {
  const server = await viteDevServer(EXAMPLES, OPTIONS);
  try {
    // The query an updated module is requested with does not stop the filter.
    const client = await server.environments.client.transformRequest('/todo-list.tsx?t=1');
    assertPlainJs(client.code, 'vite dev');
    assert.match(client.code, /import \{ template as _\$template \} from "\/@fs\/[^"]*browser-runtime\.mjs"/);
    const markers = [{ file: 'todo-list.tsx', text: 'nextId++', line: 0 }, { file: 'todo-list.tsx', text: 'preventDefault()', line: 0 }];
    const source = fs.readFileSync(path.join(EXAMPLES, 'todo-list.tsx'), 'utf8').split('\n');
    for (const m of markers) m.line = source.findIndex((l) => l.includes(m.text)) + 1;
    await assertMapsToSource(client.code, client.map, 'vite dev', markers);

    // The server environment gets SSR output: HTML text, not DOM templates.
    const ssr = await server.environments.ssr.transformRequest('/todo-list.tsx');
    assert.doesNotMatch(ssr.code, /_\$template\(/, 'server output is not DOM templates');
    assert.match(ssr.code, /"importedNames":\["ssr"\]/);
  } finally {
    await server.close();
  }
});

test('Rollup, with the TypeScript step after the plugin', opts, async () => {
  const { rollup } = await import('rollup');
  const { default: swc } = await import('@rollup/plugin-swc');
  const { default: jsx } = await import('@weftline/jsx-compiler/rollup');
  const ts = () => swc({ swc: { jsc: { target: 'es2022' } } });
  const bundle = await rollup({ input: ENTRY, external: ['my-runtime'], plugins: [jsx(OPTIONS), ts()] });
  const { output } = await bundle.generate({ format: 'es', sourcemap: true });
  await bundle.close();
  await assertAppBundle(output[0].code, output[0].map.toString(), 'rollup');

  // The other order hands the TypeScript step JSX it cannot read: the order in the README matters.
  await assert.rejects(rollup({ input: ENTRY, external: ['my-runtime'], plugins: [ts(), jsx(OPTIONS)] }), /Expression expected|Unexpected token|Syntax Error/i);
});

test('Rolldown', opts, async () => {
  const { rolldown } = await import('rolldown');
  const { default: jsx } = await import('@weftline/jsx-compiler/rolldown');
  const bundle = await rolldown({ input: ENTRY, external: ['my-runtime'], plugins: [jsx(OPTIONS)], logLevel: 'silent' });
  const { output } = await bundle.generate({ format: 'es', sourcemap: true });
  await bundle.close();
  await assertAppBundle(output[0].code, output[0].map.toString(), 'rolldown');
});

test('esbuild', opts, async () => {
  const esbuild = require('esbuild');
  const { default: jsx } = await import('@weftline/jsx-compiler/esbuild');
  const out = tempDir('esbuild');
  const result = await esbuild.build({
    entryPoints: [ENTRY],
    bundle: true,
    format: 'esm',
    external: ['my-runtime'],
    sourcemap: 'external',
    write: false,
    outdir: out,
    logLevel: 'silent',
    plugins: [jsx(OPTIONS)],
  });
  const file = (ext) => result.outputFiles.find((f) => f.path.endsWith(ext)).text;
  await assertAppBundle(file('.js'), file('.js.map'), 'esbuild');
});

// webpack and Rspack share a configuration: our pre loader, then a TypeScript loader for .tsx.
const WEBPACK_LIKE = [
  ['webpack', 'swc-loader', () => require('webpack')],
  ['Rspack', 'builtin:swc-loader', () => require('@rspack/core').rspack],
];

for (const [label, tsLoader, host] of WEBPACK_LIKE) {
  test(`${label}, with ${tsLoader} for the TypeScript after the plugin`, opts, async () => {
    const { default: jsx } = await import(`@weftline/jsx-compiler/${label.toLowerCase()}`);
    const out = tempDir(label.toLowerCase());
    const compiler = host()({
      mode: 'none',
      context: EXAMPLES,
      entry: ENTRY,
      devtool: 'source-map',
      output: { path: out, filename: 'app.js', module: true },
      experiments: { outputModule: true },
      externals: { 'my-runtime': 'module my-runtime' },
      externalsType: 'module',
      module: { rules: [{ test: /\.tsx$/, use: { loader: tsLoader, options: { jsc: { parser: { syntax: 'typescript' }, target: 'es2022' } } } }] },
      plugins: [jsx(OPTIONS)],
      infrastructureLogging: { level: 'error' },
    });
    const stats = await runCompiler(compiler);
    assert.equal(stats.hasErrors(), false, stats.toString('errors-only'));
    await assertAppBundle(read(out, 'app.js'), read(out, 'app.js.map'), label);
  });
}

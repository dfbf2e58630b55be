'use strict';
// The plugin's options: what it requires, which modules it compiles, and which transform options
// it passes for each host and environment.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const compiler = require('../../..');
const { skip, tempDir, viteDevServer } = require('./helpers');

const HOSTS = ['vite', 'rollup', 'rolldown', 'esbuild', 'webpack', 'rspack'];

test('every host plugin requires moduleName with a clear error', async () => {
  for (const host of HOSTS) {
    const { default: plugin } = await import(`@weftline/jsx-compiler/${host}`);
    for (const bad of [undefined, {}, { moduleName: '' }, { moduleName: 7 }]) {
      assert.throws(() => plugin(bad), /the moduleName option is required/, `${host} ${JSON.stringify(bad)}`);
    }
    assert.ok(plugin({ moduleName: 'r' }), host);
  }
});

test('the filter: .jsx and .tsx outside node_modules by default, queries and virtual ids handled', async () => {
  const { resolveOptions } = await import('../../../plugins/core.mjs');
  const cwd = process.cwd();
  const rows = [
    [{}, '/app/src/App.jsx', true],
    [{}, '/app/src/App.tsx?t=1700000000', true],
    [{}, '/app/src/App.tsx?v=3&lang.tsx', true],
    [{}, '/app/src/util.ts', false],
    [{}, '/app/src/util.js', false],
    [{}, '/app/node_modules/ui/Button.jsx', false],
    [{}, 'C:\\app\\node_modules\\ui\\Button.jsx', false],
    [{}, '/app/src/App.jsx?raw', false],
    [{}, '/app/src/App.jsx?url', false],
    [{}, '/app/src/Worker.tsx?worker&inline', false],
    [{}, '\0virtual:App.jsx', false],
    [{ include: /\.[jt]sx?$/ }, '/app/src/util.js', true],
    [{ include: /\.[jt]sx?$/ }, '/app/src/util.ts?import', true],
    [{ exclude: /legacy/ }, '/app/src/legacy/Old.jsx', false],
    [{ exclude: /legacy/ }, '/app/node_modules/ui/Button.jsx', true],
    [{ include: 'src/**/*.jsx' }, path.join(cwd, 'src/deep/App.jsx'), true],
    [{ include: 'src/**/*.jsx' }, `${path.join(cwd, 'src/deep/App.jsx')}?v=1`, true],
    [{ include: 'src/**/*.jsx' }, path.join(cwd, 'lib/App.jsx'), false],
    [{ include: ['**/*.mdx', /\.jsx$/] }, '/docs/page.mdx', true],
  ];
  for (const [options, id, expected] of rows) {
    assert.equal(resolveOptions({ moduleName: 'r', ...options }).accepts(id), expected, `${JSON.stringify(options)} ${id}`);
  }
});

test('the filter is also the host hook filter, so hosts that have one skip other modules unread', async () => {
  const { default: rollupPlugin } = await import('@weftline/jsx-compiler/rollup');
  const { filter } = rollupPlugin({ moduleName: 'r' }).transform;
  const matches = (id) => filter.id.include.some((re) => re.test(id)) && !filter.id.exclude.some((re) => re.test(id));
  assert.equal(matches('/a/App.tsx?t=1'), true);
  assert.equal(matches('/a/App.ts'), false);
  assert.equal(matches('/a/node_modules/x/App.jsx'), false);
});

/** Records the options of every transform call the plugin makes while `fn` runs. */
async function recordCalls(fn) {
  const original = { transform: compiler.transform, transformAsync: compiler.transformAsync };
  const calls = [];
  for (const name of Object.keys(original)) {
    compiler[name] = (code, options) => {
      calls.push(options);
      return original[name](code, options);
    };
  }
  try {
    await fn();
  } finally {
    Object.assign(compiler, original);
  }
  return calls;
}

test('Vite: SSR output for server environments, DOM for the client; dev follows serve and build', { skip }, async () => {
  const { build } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  const dir = tempDir('vite-options');
  fs.writeFileSync(path.join(dir, 'App.jsx'), 'export const App = () => <p>hi</p>;\n');
  fs.writeFileSync(path.join(dir, 'plain.jsx'), 'export const n = 1;\n');
  const serverFor = (options) => viteDevServer(dir, { moduleName: 'r', ...options });

  const server = await serverFor({ hydratable: true });
  const served = await recordCalls(async () => {
    await server.environments.client.transformRequest('/plain.jsx');
    // The SSR mode may not be built yet: the call's options are what is checked here.
    await server.environments.ssr.transformRequest('/App.jsx').catch(() => {});
  });
  await server.close();
  assert.equal(served.length, 2);
  assert.deepEqual(served.map((o) => [o.generate, o.dev, o.hydratable, o.sourceMap]), [['dom', true, true, true], ['ssr', true, true, true]]);
  assert.deepEqual(served.map((o) => path.basename(o.filename)), ['plain.jsx', 'App.jsx']);

  // Options set by the user win over the host's choice.
  const fixed = await serverFor({ dev: false, generate: 'universal' });
  const fixedCalls = await recordCalls(() => fixed.environments.ssr.transformRequest('/plain.jsx'));
  await fixed.close();
  assert.deepEqual(fixedCalls.map((o) => [o.generate, o.dev]), [['universal', false]]);

  const built = await recordCalls(() =>
    build({
      root: dir,
      configFile: false,
      logLevel: 'silent',
      plugins: [jsx({ moduleName: 'r' })],
      build: { write: false, rolldownOptions: { input: path.join(dir, 'App.jsx'), external: ['r'] } },
    }),
  );
  assert.deepEqual(built.map((o) => [o.generate, o.dev]), [['dom', false]]);

  // Without environments (older hosts), the transform hook's `ssr` flag decides.
  const { factory } = await import('../../../plugins/core.mjs');
  const raw = factory({ moduleName: 'r' }, { framework: 'vite' });
  const legacy = await recordCalls(() =>
    Promise.allSettled([
      raw.transform.handler.call({}, 'export const n = 1;\n', '/x/a.jsx', { ssr: true }),
      raw.transform.handler.call({}, 'export const n = 1;\n', '/x/a.jsx', {}),
    ]));
  assert.deepEqual(legacy.map((o) => o.generate), ['ssr', 'dom']);
});

test('Vite: the runtime is pre-bundled, and JSX outside the filter is never compiled for another runtime', { skip }, async () => {
  const { build } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  const plugin = jsx({ moduleName: 'my-runtime', renderers: [{ name: 'dom', moduleName: 'my-runtime/dom', elements: [] }] });
  const config = plugin.config({ resolve: { alias: { 'my-runtime/dom': '/src/dom.js' } } }, { command: 'serve', mode: 'development' });
  // An aliased runtime is local source, not a dependency.
  assert.deepEqual(config.optimizeDeps.include, ['my-runtime']);
  assert.equal(config.optimizeDeps.rolldownOptions.transform.jsx, 'preserve');
  // The user's own JSX settings are left alone.
  const own = plugin.config({ oxc: { jsx: { importSource: 'x' } }, build: { rolldownOptions: { transform: { jsx: 'preserve' } } } }, { command: 'build' });
  assert.equal(own.oxc, undefined);
  assert.equal(own.build, undefined);

  const dir = tempDir('vite-excluded');
  fs.writeFileSync(path.join(dir, 'main.jsx'), 'import { Legacy } from "./legacy.jsx";\nexport const App = () => <p><Legacy /></p>;\n');
  fs.writeFileSync(path.join(dir, 'legacy.jsx'), 'export const Legacy = () => <b>old</b>;\n');
  const err = await build({
    root: dir,
    configFile: false,
    logLevel: 'silent',
    plugins: [jsx({ moduleName: 'r', exclude: /legacy/ })],
    build: { write: false, rolldownOptions: { input: path.join(dir, 'main.jsx'), external: ['r'] } },
  }).then(
    (out) => assert.fail(`built: ${out[0] ? out[0].output[0].code : out.output[0].code}`),
    (e) => e,
  );
  assert.match(String(err.message), /legacy\.jsx/);
  assert.match(String(err.message), /JSX/);
  // The dev server rejects it too, rather than serving another runtime's calls.
  const server = await viteDevServer(dir, { moduleName: 'r', exclude: /legacy/ });
  try {
    await assert.rejects(server.environments.client.transformRequest('/legacy.jsx'), /invalid JS syntax/);
  } finally {
    await server.close();
  }
});

test('esbuild: compiled TypeScript goes on with the ts loader, compiled JavaScript with js', { skip }, async () => {
  const esbuild = require('esbuild');
  const { default: jsx } = await import('@weftline/jsx-compiler/esbuild');
  const dir = tempDir('esbuild-loaders');
  fs.writeFileSync(path.join(dir, 'main.mts'), 'import { View } from "./view.jsx";\nexport const n: number = 1;\nexport { View };\n');
  fs.writeFileSync(path.join(dir, 'view.jsx'), 'export const View = () => <p>view</p>;\n');
  const result = await esbuild.build({
    entryPoints: [path.join(dir, 'main.mts')],
    bundle: true,
    write: false,
    format: 'esm',
    logLevel: 'silent',
    external: ['r'],
    plugins: [jsx({ moduleName: 'r', include: /\.(m?ts|jsx)$/ })],
  });
  const code = result.outputFiles[0].text;
  assert.match(code, /var n = 1;/);
  assert.match(code, /from "r"/);
  require('acorn').parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
});

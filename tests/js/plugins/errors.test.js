'use strict';
// A compiler error reaches each host as the host's own error: the file, the line and column,
// and the offending line in a frame, not a stack trace from inside the plugin.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { skip, tempDir, viteDevServer, runCompiler } = require('./helpers');

const BROKEN = 'interface P { n: number }\nexport function Broken(props: P) {\n  return <div>{props.n}</span>;\n}\n';
const MESSAGE = /Expected corresponding JSX closing tag for `<div>`/;
const LINE = 3;
const COLUMN = 25;
const OPTIONS = { moduleName: 'my-runtime' };

function fixture() {
  const dir = tempDir('errors');
  fs.writeFileSync(path.join(dir, 'broken.tsx'), BROKEN);
  fs.writeFileSync(path.join(dir, 'main.js'), 'import { Broken } from "./broken.tsx";\nconsole.log(Broken);\n');
  return { dir, entry: path.join(dir, 'main.js'), file: path.join(dir, 'broken.tsx') };
}

/** Rollup-like hosts: the error object carries the plugin, the file, `loc` and a frame. */
function assertRollupError(err, file, label) {
  assert.match(err.message, MESSAGE, label);
  assert.equal(err.plugin, 'weftline-jsx', label);
  assert.equal(err.id, file, label);
  assert.equal(err.loc.line, LINE, label);
  assert.equal(err.loc.column, COLUMN, label);
  assert.match(err.frame, /return <div>\{props\.n\}<\/span>;/, label);
  assert.doesNotMatch(err.stack || '', /plugins[\\/]core\.mjs/, `${label}: no stack from inside the plugin`);
}

test('Rollup, Rolldown and the Vite dev server place the error in the file', { skip }, async () => {
  const { file, entry, dir } = fixture();
  const { rollup } = await import('rollup');
  const { rolldown } = await import('rolldown');
  const rollupErr = await rollup({ input: entry, plugins: [(await import('@weftline/jsx-compiler/rollup')).default(OPTIONS)] }).catch((e) => e);
  assertRollupError(rollupErr, file, 'rollup');

  const rolldownErr = await rolldown({ input: entry, logLevel: 'silent', plugins: [(await import('@weftline/jsx-compiler/rolldown')).default(OPTIONS)] })
    .then((b) => b.generate())
    .catch((e) => e);
  // Rolldown gathers the errors of a build into one; each keeps its own fields.
  const inner = rolldownErr.errors ? rolldownErr.errors[0] : rolldownErr;
  assert.match(inner.message, MESSAGE);
  assert.equal(inner.plugin, 'weftline-jsx');
  assert.equal(inner.id, file);
  assert.equal(inner.loc.line, LINE);
  assert.equal(inner.loc.column, COLUMN);

  const server = await viteDevServer(dir, OPTIONS);
  try {
    const viteErr = await server.environments.client.transformRequest('/broken.tsx').catch((e) => e);
    assertRollupError(viteErr, file, 'vite');
  } finally {
    await server.close();
  }
});

test('esbuild gets a located message', { skip }, async () => {
  const { entry, file } = fixture();
  const esbuild = require('esbuild');
  const { default: jsx } = await import('@weftline/jsx-compiler/esbuild');
  const err = await esbuild
    .build({ entryPoints: [entry], bundle: true, write: false, logLevel: 'silent', external: ['my-runtime'], plugins: [jsx(OPTIONS)] })
    .catch((e) => e);
  assert.equal(err.errors.length, 1);
  const [first] = err.errors;
  assert.match(first.text, MESSAGE);
  assert.equal(first.pluginName, 'weftline-jsx');
  assert.equal(path.resolve(first.location.file), file);
  assert.equal(first.location.line, LINE);
  assert.equal(first.location.column, COLUMN);
  assert.match(first.detail, /> 3 \|   return <div>/);
});

test('webpack and Rspack report file:line:column with the frame', { skip }, async () => {
  const webpack = require('webpack');
  const { rspack } = require('@rspack/core');
  const hosts = [
    ['webpack', webpack, (await import('@weftline/jsx-compiler/webpack')).default],
    ['rspack', rspack, (await import('@weftline/jsx-compiler/rspack')).default],
  ];
  for (const [label, create, jsx] of hosts) {
    const { entry, file, dir } = fixture();
    const compiler = create({
      mode: 'none',
      context: dir,
      entry,
      output: { path: path.join(dir, 'dist') },
      externals: { 'my-runtime': 'commonjs my-runtime' },
      plugins: [jsx(OPTIONS)],
      infrastructureLogging: { level: 'error' },
    });
    const stats = await runCompiler(compiler);
    const { errors } = stats.toJson({ all: false, errors: true });
    assert.equal(errors.length, 1, `${label}: ${errors.map((e) => e.message).join('\n')}`);
    const { message } = errors[0];
    assert.ok(message.includes(`${file}:${LINE}:${COLUMN + 1}: `), `${label}: ${message}`);
    assert.match(message, MESSAGE, label);
    assert.match(message, /> 3 \|   return <div>\{props\.n\}<\/span>;\n.*\| {26}\^/, label);
    assert.doesNotMatch(message, /core\.mjs/, `${label}: no stack from inside the plugin`);
  }
});

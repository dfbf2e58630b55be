'use strict';
// The WebAssembly package's own behaviour, beyond the API every test checks through
// WEFTLINE_JSX_WASM=1: a call the engine cuts short leaves a working compiler behind, and the
// browser entry gives the same compiler. Skips when the module is not built.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const packageDir = path.resolve(__dirname, '..', '..', 'packages', 'wasm');
const wasmFile = path.join(packageDir, 'jsx_compiler.wasm');
const skip = fs.existsSync(wasmFile) ? false : 'the WebAssembly build is missing (npm run build:wasm)';

const sample = 'export const App = (p) => <div class="a" onClick={p.go}>{p.label} <b>{p.n}</b></div>;';
const options = { moduleName: 'r', filename: 'App.jsx', sourceMap: true };

test('a call that exhausts the engine stack fails as too deeply nested and the next call works', { skip }, async () => {
  // A worker's small native stack runs out inside the module long before the module's own
  // 8 MiB stack does: the engine ends the call mid-way, with the module's stack in use.
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    const { transform } = require(workerData.packageDir);
    const outcome = (code) => {
      try { return { code: transform(code, workerData.options).code }; }
      catch (err) { return { isError: err instanceof Error, message: err.message, status: err.code }; }
    };
    const before = outcome(workerData.sample);
    const deep = outcome('x = ' + '('.repeat(200000) + 'a' + ')'.repeat(200000) + ';');
    const after = [outcome(workerData.sample), outcome(workerData.sample)];
    parentPort.postMessage({ before, deep, after });
  `;
  const worker = new Worker(source, { eval: true, workerData: { packageDir, sample, options }, resourceLimits: { stackSizeMb: 1 } });
  const result = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  assert.deepEqual(result.deep, { isError: true, message: 'The input is nested too deeply', status: 'GenericFailure' });
  assert.ok(result.before.code);
  assert.deepEqual(result.after, [result.before, result.before]);
});

test('the browser entry compiles from bytes or a compiled module to the same results', { skip }, async () => {
  const { init } = require(path.join(packageDir, 'browser.js'));
  const { transform } = require(packageDir);
  const bytes = fs.readFileSync(wasmFile);
  const want = transform(sample, options);
  for (const source of [bytes, new WebAssembly.Module(bytes)]) {
    const compiler = await init(source);
    assert.deepEqual(compiler.transform(sample, options), want);
    assert.throws(() => compiler.transform('<div', options), (err) => err.code === 'GenericFailure' && err.loc.column === 4);
  }
});

test('memory a very large call grew is given back once it returns', { skip }, () => {
  const v8 = require('node:v8');
  const vm = require('node:vm');
  v8.setFlagsFromString('--expose-gc');
  const gc = vm.runInNewContext('gc');
  const rss = () => {
    gc();
    gc();
    return process.memoryUsage().rss / 1048576;
  };
  const { transform } = require(packageDir);
  // About 8 MB of JSX: the call's memory reaches several hundred MB.
  const big = Array.from({ length: 200000 }, (_, i) => `export const v${i} = <p title="t">{x${i}}</p>;\n`).join('');
  transform(sample, options);
  const listeners = process.listenerCount('beforeExit');
  const before = rss();
  for (let i = 0; i < 3; i++) transform(big, { moduleName: 'r', filename: 'big.jsx', sourceMap: true });
  const growth = rss() - before;
  assert.ok(growth < 100, `RSS grew by ${growth.toFixed(0)} MB over three large calls`);
  assert.equal(transform(sample, options).code, transform(sample, options).code);
  // Each instance had a context of its own; those released leave no listener behind.
  assert.equal(process.listenerCount('beforeExit'), listeners);
});

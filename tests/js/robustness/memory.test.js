'use strict';
// Memory: 100,000 calls leave the resident set flat, whether the calls succeed or fail (every
// failing path must release the call's arena and strings).
const test = require('node:test');
const assert = require('node:assert');
const v8 = require('node:v8');
const vm = require('node:vm');

const { addon } = require('./helpers');

v8.setFlagsFromString('--expose-gc');
const gc = vm.runInNewContext('gc');

const CALLS = 100000;

const inputs = [
  // compiles
  [`export function App(props) {
     const [n, setN] = createSignal(0);
     return <div class="app" onClick={() => setN(n() + 1)} style={{ color: props.c }}>
       <h1 title={props.t}>Count {n()}</h1>
       <Show when={n() > 2}><p>{props.children}</p></Show>
       <input value={n()} ref={el} {...props.rest} />
     </div>;
   }`, { moduleName: 'r', sourceMap: true }],
  // syntax error
  ['export const el = <div><span></div>;', { moduleName: 'r' }],
  // an option error raised while reading options
  ['export const el = <div />;', { moduleName: 'r', generate: 'nope' }],
  // no moduleName
  ['export const el = <div />;', {}],
  // a transformer error
  ['export const el = <div><></></div>;', { moduleName: 'r' }],
  // a file name error
  ['export const el = <div />;', { moduleName: 'r', filename: 'App.txt' }],
];

function rssAfterGc() {
  gc();
  gc();
  return process.memoryUsage().rss;
}

function loop(count) {
  for (let i = 0; i < count; ++i) {
    const [code, options] = inputs[i % inputs.length];
    try {
      addon.transform(code, options);
    } catch {
      // failures are part of the workload
    }
  }
}

test('100,000 calls leave RSS flat', () => {
  loop(10000); // warm up: code pages, V8 heaps and allocator pools reach their working size
  const before = rssAfterGc();
  loop(CALLS);
  const after = rssAfterGc();
  const growth = (after - before) / (1024 * 1024);
  // A leak of one arena chunk per call would be gigabytes; of one small string, tens of MB.
  assert.ok(growth < 24, `RSS grew by ${growth.toFixed(1)} MB over ${CALLS} calls`);
});

test('large results are released by the collector without being asked to', () => {
  // Each call's code and map (about 4 MB) live outside the JavaScript heap; the host must
  // still count them, or a loop like a build's would keep every result until the heap
  // itself filled.
  const code = Array.from({ length: 40000 }, (_, i) => `export const v${i} = <p title="t">{x${i}}</p>;\n`).join('');
  const options = { filename: 'big.jsx', moduleName: 'r', sourceMap: true };
  addon.transform(code, options);
  const before = rssAfterGc();
  let bytes = 0;
  for (let i = 0; i < 30; ++i) {
    const result = addon.transform(code, options);
    bytes += result.code.length + result.map.length;
  }
  const growth = (process.memoryUsage().rss - before) / (1024 * 1024);
  assert.ok(growth < bytes / (1024 * 1024) / 2, `RSS grew by ${growth.toFixed(0)} MB for ${(bytes / 1048576).toFixed(0)} MB of results`);
});

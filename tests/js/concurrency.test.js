'use strict';
// transform from 8 worker threads at once, on different inputs, for a few seconds: every output
// (or error) must equal the single-threaded one. Calls share nothing, so any difference is a bug.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { Worker } = require('node:worker_threads');
const { transform, exampleModules } = require('./helpers');

const ROOT = path.resolve(__dirname, '..', '..');
const SECONDS = 3;
const THREADS = 8;

function outcome(input) {
  try {
    const r = transform(input.code, input.options);
    return { code: r.code, map: r.map, hasMap: 'map' in r };
  } catch (err) {
    return { message: err.message, status: err.code, loc: err.loc };
  }
}

function inputs() {
  const list = [];
  for (const { name, code } of exampleModules()) {
    for (const generate of ['dom', 'ssr', 'universal']) {
      list.push({ code, options: { moduleName: 'my-runtime', filename: name, generate, sourceMap: true } });
    }
  }
  // A larger module without JSX, different per variant, so threads work on different trees.
  for (let v = 0; v < 4; v++) {
    let code = '';
    for (let i = 0; i < 150; i++) {
      code += `export function f${v}_${i}(a, b = ${i}) {\n  const c = { a, b, d: [a, b, "s${i}"] };\n` +
        `  return a > b ? c.d.map((x) => x * ${v + 1}) : \`t\${a}-\${b}\`;\n}\n`;
    }
    list.push({ code, options: { moduleName: 'r', sourceMap: v % 2 === 0, filename: `m${v}.js` } });
  }
  // Failures on every path: options, file name, syntax, moduleName.
  list.push({ code: 'let a = 1;', options: { moduleName: 'r', builtIns: ['A', 1] } });
  list.push({ code: 'let a = 1;', options: { moduleName: 'r', renderers: [null] } });
  list.push({ code: 'let a = 1;', options: { moduleName: 'r', filename: 'README' } });
  list.push({ code: 'let a = ;\n'.repeat(50), options: { moduleName: 'r' } });
  list.push({ code: 'let a = 1;', options: {} });
  return list;
}

// The worker's outcome is the same function's source, so both sides record a call alike.
const WORKER = `
const { parentPort, workerData } = require('node:worker_threads');
const { transform } = require(workerData.addon);
const { inputs, expected, seconds, offset } = workerData;
${outcome}
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
let calls = 0;
const mismatches = [];
const end = Date.now() + seconds * 1000;
for (let i = offset; Date.now() < end; i++) {
  const k = i % inputs.length;
  const got = outcome(inputs[k]);
  calls++;
  if (!same(got, expected[k]) && mismatches.length < 5) mismatches.push({ k, got, want: expected[k] });
}
parentPort.postMessage({ calls, mismatches });
`;

test(`${THREADS} worker threads produce the single-threaded outputs`, async () => {
  const list = inputs();
  const expected = list.map(outcome);
  const runs = await Promise.all(
    Array.from({ length: THREADS }, (_, t) =>
      new Promise((resolve, reject) => {
        const worker = new Worker(WORKER, {
          eval: true,
          workerData: { addon: ROOT, inputs: list, expected, seconds: SECONDS, offset: t * 3 },
        });
        worker.once('message', resolve);
        worker.once('error', reject);
      })),
  );
  for (const run of runs) {
    assert.deepEqual(run.mismatches, []);
    assert.ok(run.calls >= list.length, `each thread ran every input (ran ${run.calls})`);
  }
});

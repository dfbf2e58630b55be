'use strict';
// Deep and long input through the whole add-on: every recursive construct nested 100,000 levels
// compiles or throws the nesting error, on the main thread and on a worker with a 1 MB stack;
// long flat inputs compile.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const DEPTH = 100000;
const r = (s, n) => s.repeat(n);

// [name, filename, source at depth n]
const constructs = [
  ['parentheses', 'a.tsx', (n) => `x = ${r('(', n)}a${r(')', n)};`],
  ['arrays', 'a.tsx', (n) => `x = ${r('[', n)}${r(']', n)};`],
  ['objects', 'a.tsx', (n) => `x = ${r('{a:', n)}1${r('}', n)};`],
  ['calls', 'a.tsx', (n) => `${r('f(', n)}${r(')', n)};`],
  ['member chain', 'a.tsx', (n) => `a${r('.b', n)};`],
  ['call chain', 'a.tsx', (n) => `a${r('()', n)};`],
  ['arrow bodies', 'a.tsx', (n) => `x = ${r('() => ', n)}0;`],
  ['conditional chain', 'a.tsx', (n) => `x = ${r('a ? b : ', n)}c;`],
  ['binary chain (left-nested)', 'a.tsx', (n) => `x = a${r(' - a', n)};`],
  ['binary chain (right-nested)', 'a.tsx', (n) => `x = a${r(' ** a', n)};`],
  ['template literals', 'a.tsx', (n) => `x = ${r('`${', n)}a${r('}`', n)};`],
  ['JSX elements', 'a.tsx', (n) => `x = ${r('<a>', n)}${r('</a>', n)};`],
  ['JSX elements with dynamic children', 'a.tsx', (n) => `x = ${r('<a>{y}', n)}${r('</a>', n)};`],
  ['components', 'a.tsx', (n) => `x = ${r('<A>', n)}${r('</A>', n)};`],
  ['JSX expression containers', 'a.tsx', (n) => `x = ${r('<a>{', n)}y${r('}</a>', n)};`],
  ['JSX attribute values', 'a.tsx', (n) => `x = ${r('<a b={', n)}y${r('} />', n)};`],
  ['TypeScript types', 'a.ts', (n) => `type T = ${r('A<', n)}x${r('>', n)};`],
  ['TypeScript object types', 'a.ts', (n) => `type T = ${r('{a:', n)}x${r('}', n)};`],
  ['blocks', 'a.tsx', (n) => `${r('{', n)}${r('}', n)}`],
  ['if chain (nested)', 'a.tsx', (n) => `${r('if (a) ', n)};`],
  ['if chain (else if)', 'a.tsx', (n) => `${r('if (a) {} else ', n)}{}`],
];

const flat = [
  ['200,000-element array', (n) => `x = [${r('0, ', n)}];`, 200000],
  ['1,000,000-term chain', (n) => `x = a${r(' + a', n - 1)};`, 1000000],
  ['100,000 sibling JSX children', (n) => `x = <div>${r('<b>{t}</b>', n)}</div>;`, 100000],
  ['100,000 sibling components', (n) => `x = <div>${r('<B x={t} />', n)}</div>;`, 100000],
];

// The output modes this build compiles JSX in.
const modes = ['dom', 'ssr', 'universal', 'dynamic'].filter((generate) => {
  try {
    require('../../..').transform('x = <div>{y}</div>;', { moduleName: 'r', generate });
    return true;
  } catch {
    return false;
  }
});

// Runs every case and returns a list of faults (empty when all passed). Used on the main thread
// and inside the worker, so it must only depend on its arguments.
function runCases(addonPath, depth, modes) {
  const { transform } = require(addonPath);
  const faults = [];
  const check = (label, source, options, mustCompile) => {
    try {
      const out = transform(source, { moduleName: 'r', ...options });
      if (typeof out.code !== 'string') faults.push(`${label}: no code`);
    } catch (err) {
      const deep = err instanceof Error && err.code === 'GenericFailure' && /nested too deeply/.test(err.message);
      if (!deep || mustCompile) faults.push(`${label}: ${err && err.code} ${err && err.message}`);
    }
  };
  for (const [name, filename, make] of constructs) {
    const source = make(depth);
    for (const generate of modes) check(`${name} (${generate})`, source, { filename, generate }, false);
  }
  // Flat inputs must compile with output linear in their size. Sizes climb in steps of four,
  // so quadratic output is caught while small instead of exhausting memory at full size.
  for (const [name, make, size] of flat) {
    let previous = 0;
    for (let divisor = 256; divisor >= 1; divisor /= 4) {
      const n = Math.ceil(size / divisor);
      let length = 0;
      try {
        length = transform(make(n), { moduleName: 'r', filename: 'a.jsx' }).code.length;
      } catch (err) {
        faults.push(`${name} (n=${n}): ${err && err.code} ${err && err.message}`);
        break;
      }
      if (previous && length / previous > 6) {
        faults.push(`${name}: output grew ${(length / previous).toFixed(1)}x for 4x the input at n=${n}`);
        break;
      }
      previous = length;
    }
  }
  return faults;
}

const addonPath = path.resolve(__dirname, '..', '..', '..');

test('deep and long input on the main thread', () => {
  assert.deepStrictEqual(runCases(addonPath, DEPTH, modes), []);
});

test('deep and long input on a worker with a 1 MB stack', async () => {
  const source = `
    const { parentPort, workerData } = require('node:worker_threads');
    const constructs = ${serialise(constructs)};
    const flat = ${serialise(flat)};
    const r = (s, n) => s.repeat(n);
    ${runCases.toString()}
    parentPort.postMessage(runCases(workerData.addonPath, workerData.depth, workerData.modes));
  `;
  const worker = new Worker(source, {
    eval: true,
    workerData: { addonPath, depth: DEPTH, modes },
    resourceLimits: { stackSizeMb: 1 },
  });
  const faults = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
    worker.once('exit', (code) => reject(new Error(`worker exited with ${code} before answering`)));
  });
  assert.deepStrictEqual(faults, []);
});

// Source text of a table whose entries hold arrow functions.
function serialise(table) {
  return `[${table.map((row) => `[${row.map((v) => (typeof v === 'function' ? v.toString() : JSON.stringify(v))).join(', ')}]`).join(',\n')}]`;
}

#!/usr/bin/env node
// The WebAssembly build against the native add-on on the real-world corpus (read in place):
// every file under several option sets must give the same code, map and errors, byte for byte.
// Needs both builds (npm install, npm run build:wasm); skips when the corpus is absent.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const corpusDir = path.resolve(root, '..', 'shared', 'corpora', 'realworld');
const extensions = new Set(['.js', '.jsx', '.mjs', '.cjs', '.ts', '.tsx', '.mts', '.cts']);

// What a build tool would ask for, the development and hydration output, and every other mode
// (their failures must match too while they are not built).
const optionSets = [
  { sourceMap: true },
  { hydratable: true, dev: true, delegateEvents: false, sourceMap: true },
  { generate: 'ssr', hydratable: true },
  { generate: 'universal' },
  { generate: 'dynamic', renderers: [{ name: 'dom', moduleName: 'r-dom', elements: ['div', 'span', 'a', 'button'] }] },
];

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else if (entry.isFile() && extensions.has(path.extname(entry.name))) out.push(full);
  }
  return out;
}

function outcome(transform, code, options) {
  try {
    const r = transform(code, options);
    return { code: r.code, map: r.map, hasMap: 'map' in r };
  } catch (err) {
    return { error: err instanceof Error, message: err.message, status: err.code, loc: err.loc };
  }
}

/** Where two outcomes first differ, for the report. */
function firstDifference(a, b) {
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    const x = JSON.stringify(a[key]);
    const y = JSON.stringify(b[key]);
    if (x === y) continue;
    let i = 0;
    while (i < x.length && i < y.length && x[i] === y[i]) i++;
    return `${key} at ${i}: native ${JSON.stringify(x.slice(i, i + 60))}, wasm ${JSON.stringify(y ? y.slice(i, i + 60) : y)}`;
  }
  return 'no difference';
}

function main() {
  if (!fs.existsSync(corpusDir)) {
    console.log(`wasm corpus comparison skipped: the real-world corpus is not at ${corpusDir}`);
    return 0;
  }
  if (process.env.WEFTLINE_JSX_WASM === '1') throw new Error('unset WEFTLINE_JSX_WASM: the comparison loads both builds itself');
  const native = require(root);
  const wasm = require(path.join(root, 'packages', 'wasm'));
  if (native.transform === wasm.transform) throw new Error('the package loaded the WebAssembly build: no native add-on to compare with');

  const files = walk(corpusDir, []).sort();
  let passed = 0;
  const failures = [];
  const started = Date.now();
  for (const file of files) {
    const code = fs.readFileSync(file, 'utf8');
    const filename = path.relative(corpusDir, file);
    for (const extra of optionSets) {
      const options = { moduleName: 'r', filename, ...extra };
      const want = outcome(native.transform, code, options);
      const got = outcome(wasm.transform, code, options);
      if (JSON.stringify(want) === JSON.stringify(got)) passed++;
      else failures.push({ filename, options: extra, where: firstDifference(want, got) });
    }
  }
  for (const f of failures.slice(0, 20)) console.log(`differs: ${f.filename} ${JSON.stringify(f.options)}: ${f.where}`);
  const seconds = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`wasm corpus: ${files.length} files x ${optionSets.length} option sets in ${seconds} s`);
  console.log(`${passed} passed, ${failures.length} failed`);
  return failures.length ? 1 : 0;
}

process.exitCode = main();

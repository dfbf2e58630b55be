'use strict';
// Every .jsx/.tsx file of the real-world corpus through DOM output: each compiles to a module
// that parses again, or fails with one of the fixed "not implemented" messages (or a syntax
// error of the input itself, which the parser reports before any JSX is compiled).
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { unavailable, compile } = require('./harness');

const corpus = path.resolve(__dirname, '..', '..', '..', '..', 'shared', 'corpora', 'realworld');
const skip = unavailable || (!fs.existsSync(corpus) && 'the real-world corpus (../shared/corpora/realworld) is absent');

function* files(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* files(p);
    else if (/\.(jsx|tsx)$/.test(entry.name)) yield p;
  }
}

const notImplemented = /not implemented in the AST-native milestone( yet)?$|^GenericFailure, Only .* implemented in the AST-native milestone$/;

test('real-world corpus in DOM mode', { skip: skip || false }, () => {
  const acorn = require('acorn');
  const esbuild = require('esbuild');
  const counts = { compiled: 0, unsupported: 0, inputErrors: 0 };
  const failures = [];
  for (const file of files(corpus)) {
    const code = fs.readFileSync(file, 'utf8');
    let out;
    try {
      out = compile(code, { filename: path.basename(file) });
    } catch (err) {
      const message = String(err.message);
      if (notImplemented.test(message)) counts.unsupported++;
      else if (!message.startsWith('GenericFailure')) counts.inputErrors++;
      else failures.push(`${path.relative(corpus, file)}: ${message}`);
      continue;
    }
    // A second parser reads the output: plain JavaScript for .jsx files, TypeScript (whose
    // annotations stay in the output) for .tsx files.
    try {
      if (file.endsWith('.jsx')) acorn.parse(out, { ecmaVersion: 'latest', sourceType: 'module' });
      else esbuild.transformSync(out, { loader: 'ts', format: 'esm' });
    } catch (err) {
      failures.push(`${path.relative(corpus, file)}: output does not parse: ${String(err.message).slice(0, 200)}`);
      continue;
    }
    counts.compiled++;
  }
  console.log(`corpus: ${JSON.stringify(counts)}`);
  assert.deepStrictEqual(failures.slice(0, 20), []);
});

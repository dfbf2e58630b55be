#!/usr/bin/env node
// Runs every test suite: the C++ unit tests through CTest, then the JavaScript tests.
'use strict';
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const buildDir = process.env.JSX_BUILD_DIR ? path.resolve(process.env.JSX_BUILD_DIR) : path.join(root, 'build');

function run(cmd, args) {
  const r = spawnSync(cmd, args, { stdio: 'inherit', cwd: root });
  if (r.error) throw r.error;
  return r.status ?? 1;
}

let failed = 0;
// WEFTLINE_JSX_WASM=1: the JavaScript tests alone, against the WebAssembly build (npm run
// build:wasm), which every process and worker they start loads in place of the add-on.
const wasm = process.env.WEFTLINE_JSX_WASM === '1';
if (wasm) {
  const preload = `--require=${path.join(root, 'tests', 'js', 'wasm-preload.js')}`;
  process.env.NODE_OPTIONS = [process.env.NODE_OPTIONS, preload].filter(Boolean).join(' ');
} else {
  if (!fs.existsSync(path.join(buildDir, 'CTestTestfile.cmake'))) {
    console.error(`no build in ${buildDir}: run npm install first`);
    process.exit(1);
  }
  failed |= run('ctest', ['--test-dir', buildDir, '--output-on-failure']) !== 0;
}

const jsTests = [];
(function collect(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) collect(p);
    else if (entry.name.endsWith('.test.js')) jsTests.push(path.relative(root, p));
  }
})(path.join(root, 'tests', 'js'));
jsTests.sort();
if (jsTests.length) failed |= run(process.execPath, ['--test', ...jsTests]) !== 0;

process.exit(failed ? 1 : 0);

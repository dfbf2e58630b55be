#!/usr/bin/env node
// Runs the C++ unit tests built for wasm32-wasi (build-wasm/unit_tests.wasm, from npm run
// build:wasm -- --unit-tests) under Node's WASI, with the checkout readable at its own path.
// WebAssembly frames live on the engine's own stack, whose limit (under 1 MB by default) is far
// below the 8 MiB the tests recurse into: they run in a child process that raises it, still
// within the main thread's 8 MiB. Extra arguments go to GoogleTest (--gtest_filter=...).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');

// Left out here, each for a reason of the target, not of the code under test:
const EXCLUDED = [
  // node sizes as laid out with 64-bit pointers
  'Ast.FrequentNodesKeepTheirSize',
  // the stack guard measures the module's own 8 MiB stack, but WebAssembly frames use the
  // engine's stack too, which runs out first (the JavaScript tests check that such input
  // fails cleanly through the module)
  'Walker.DeepTreeStopsWithoutCrashing',
  'ParserTs.DeepTypesParseOrFailCleanly',
  'ParserTs.NestedTypeArgumentTrialsAreNotRepeated',
  'PrinterStatements.DeepNestingFailsCleanly',
];
const file = path.resolve(process.env.JSX_WASM_UNIT_TESTS || path.join(root, 'build-wasm', 'unit_tests.wasm'));

if (process.argv[2] !== '--run') {
  if (!fs.existsSync(file)) {
    console.error(`${file} is not built: run npm run build:wasm -- --unit-tests`);
    process.exit(1);
  }
  const child = spawnSync(process.execPath, ['--stack-size=7000', '--no-warnings', __filename, '--run', ...process.argv.slice(2)], { stdio: 'inherit' });
  process.exit(child.status ?? 1);
}

// @tybys/wasm-util's WASI (the one the package's loader uses) rather than Node's experimental
// one, whose native side can be collected while the program runs and crashes at exit.
const { WASI } = require('@tybys/wasm-util');
const wasi = new WASI({
  version: 'preview1',
  args: ['unit_tests', '--gtest_brief=1', `--gtest_filter=-${EXCLUDED.join(':')}`, ...process.argv.slice(3)],
  env: { GTEST_COLOR: 'no' },
  preopens: { [root]: root },
  fs,
  returnOnExit: true,
});
const instance = new WebAssembly.Instance(new WebAssembly.Module(fs.readFileSync(file)), wasi.getImportObject());
process.exitCode = wasi.start(instance);

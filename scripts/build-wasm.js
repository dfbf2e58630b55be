#!/usr/bin/env node
// Builds the WebAssembly module with CMake and Debian's clang for wasm32-wasi, and puts it in
// packages/wasm/ beside its loader. The Node-API headers and library come from the emnapi package.
// --unit-tests also builds the C++ unit tests for the same target (build-wasm/unit_tests.wasm).
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');

const root = path.resolve(__dirname, '..');
const packageDir = path.join(root, 'packages', 'wasm');

function parseArgs(argv) {
  const opts = { buildDir: path.join(root, 'build-wasm'), type: 'Release', unitTests: false };
  for (const arg of argv) {
    if (arg === '--debug') opts.type = 'Debug';
    else if (arg === '--unit-tests') opts.unitTests = true;
    else if (arg.startsWith('--build-dir=')) opts.buildDir = path.resolve(arg.slice(12));
    else throw new Error(`unknown argument ${arg}`);
  }
  return opts;
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  const emnapi = path.dirname(require.resolve('emnapi/package.json'));
  const configure = [
    '-S', root, '-B', opts.buildDir,
    `-DCMAKE_TOOLCHAIN_FILE=${path.join(root, 'cmake', 'wasm32-wasi.cmake')}`,
    `-DCMAKE_BUILD_TYPE=${opts.type}`,
    '-DJSX_BUILD_WASM=ON',
    `-DEMNAPI_DIR=${emnapi}`,
    // The C++ unit tests as a WASI program too (tests/wasm/unit.js runs it).
    `-DJSX_WASM_UNIT_TESTS=${opts.unitTests ? 'ON' : 'OFF'}`,
  ];
  const jobs = String(Math.max(1, Math.min(os.availableParallelism?.() ?? os.cpus().length, 16)));
  execFileSync('cmake', configure, { stdio: 'inherit' });
  execFileSync('cmake', ['--build', opts.buildDir, '--parallel', jobs], { stdio: 'inherit' });
  const built = path.join(opts.buildDir, 'jsx_compiler.wasm');
  fs.copyFileSync(built, path.join(packageDir, 'jsx_compiler.wasm'));
  // The package's types are the add-on's, plus the browser entry's init().
  const types = fs.readFileSync(path.join(root, 'index.d.ts'), 'utf8');
  fs.writeFileSync(path.join(packageDir, 'index.d.ts'), `${types}
/**
 * Browser and worker entry (\`browser.js\`): compiles the module from a URL, a Response, bytes
 * or a compiled WebAssembly.Module and resolves to the compiler.
 */
export function init(source: string | URL | Response | BufferSource | WebAssembly.Module): Promise<{ transform: typeof transform }>;
`);
  console.log(`wrote ${path.relative(root, path.join(packageDir, 'jsx_compiler.wasm'))} (${fs.statSync(built).size} bytes)`);
}

try {
  main();
} catch (err) {
  console.error(`wasm build failed: ${err.message}`);
  process.exit(1);
}

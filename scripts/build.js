#!/usr/bin/env node
// Configures and builds the add-on with CMake. Runs offline: Node-API headers come from the
// node-api-headers package, or from the running Node's own include directory.
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const os = require('node:os');

const root = path.resolve(__dirname, '..');

function nodeApiIncludeDir() {
  try {
    const dir = require('node-api-headers').include_dir;
    if (dir && fs.existsSync(path.join(dir, 'node_api.h'))) return dir;
  } catch {
    // fall through to the running Node's headers
  }
  const own = path.join(path.dirname(process.execPath), '..', 'include', 'node');
  if (fs.existsSync(path.join(own, 'node_api.h'))) return path.resolve(own);
  throw new Error('node_api.h not found: install node-api-headers or Node.js headers');
}

function parseArgs(argv) {
  const opts = { buildDir: path.join(root, 'build'), type: 'Release', sanitize: false, werror: false };
  for (const arg of argv) {
    if (arg === '--sanitize') opts.sanitize = true;
    else if (arg === '--werror') opts.werror = true;
    else if (arg === '--debug') opts.type = 'Debug';
    else if (arg.startsWith('--build-dir=')) opts.buildDir = path.resolve(arg.slice(12));
    else throw new Error(`unknown argument ${arg}`);
  }
  return opts;
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  const withTests = fs.existsSync(path.join(root, 'tests'));
  const configure = [
    '-S', root, '-B', opts.buildDir,
    `-DCMAKE_BUILD_TYPE=${opts.type}`,
    `-DNODE_API_INCLUDE_DIR=${nodeApiIncludeDir()}`,
    `-DJSX_BUILD_TESTS=${withTests ? 'ON' : 'OFF'}`,
    // A consumer's install builds the add-on alone; the developer tools serve a checkout.
    `-DJSX_BUILD_TOOLS=${withTests ? 'ON' : 'OFF'}`,
    `-DJSX_SANITIZE=${opts.sanitize ? 'ON' : 'OFF'}`,
    `-DJSX_WERROR=${opts.werror ? 'ON' : 'OFF'}`,
  ];
  const jobs = String(Math.max(1, Math.min(os.availableParallelism?.() ?? os.cpus().length, 16)));
  execFileSync('cmake', configure, { stdio: 'inherit' });
  execFileSync('cmake', ['--build', opts.buildDir, '--parallel', jobs], { stdio: 'inherit' });
}

try {
  main();
} catch (err) {
  console.error(`build failed: ${err.message}`);
  process.exit(1);
}

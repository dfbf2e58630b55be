'use strict';
// Preloaded into every test process and worker when WEFTLINE_JSX_WASM=1 (scripts/test.js):
// the package's entry point then gives the WebAssembly build's exports, so each test that
// requires the package runs against it, the command line included.
const Module = require('node:module');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const entry = require.resolve(root);
if (!require.cache[entry]) {
  const stand = new Module(entry, null);
  stand.filename = entry;
  stand.paths = Module._nodeModulePaths(root);
  stand.exports = require(path.join(root, 'packages', 'wasm'));
  stand.loaded = true;
  require.cache[entry] = stand;
}

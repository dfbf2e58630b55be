'use strict';
// @weftline/jsx-compiler-wasm for Node.js: the compiler as WebAssembly, with the same
// `transform(code, options)` as the native add-on.
const fs = require('node:fs');
const path = require('node:path');
const { createCompiler } = require('./instance.js');

const file = path.join(__dirname, 'jsx_compiler.wasm');
if (!fs.existsSync(file)) {
  throw new Error('@weftline/jsx-compiler-wasm: jsx_compiler.wasm is not built (run npm run build:wasm)');
}

module.exports = createCompiler(new WebAssembly.Module(fs.readFileSync(file)));

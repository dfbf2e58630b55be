'use strict';
// @weftline/jsx-compiler-wasm for browsers and workers: `init(source)` compiles the module
// (a URL, a Response, bytes or a compiled WebAssembly.Module) and resolves to `{ transform }`.
const { createCompiler } = require('./instance.js');

async function init(source) {
  let module;
  if (source instanceof WebAssembly.Module) module = source;
  else if (typeof Response !== 'undefined' && source instanceof Response) module = await WebAssembly.compileStreaming(source);
  else if (typeof source === 'string' || source instanceof URL) module = await WebAssembly.compileStreaming(fetch(source));
  else module = await WebAssembly.compile(source);
  return createCompiler(module);
}

module.exports = { init };

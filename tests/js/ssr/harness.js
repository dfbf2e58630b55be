'use strict';
// Compiles JSX through the add-on in SSR mode and runs the module in Node with the SSR test
// runtime standing in for the module the output imports from.
const esbuild = require('esbuild');
const { parseHTML } = require('linkedom');
const { createRuntime } = require('./runtime');

let addon = null;
try {
  addon = require('../../..');
} catch {
  addon = null;
}

/// Why the SSR behaviour tests cannot run in this build, or null when they can.
function probe() {
  if (!addon || typeof addon.transform !== 'function') return 'the add-on is not built';
  try {
    addon.transform('const a = <div/>;', { moduleName: 'r', filename: 'probe.jsx', generate: 'ssr' });
  } catch (err) {
    if (/not (built|available)/.test(String(err && err.message))) return err.message;
  }
  return null;
}
const unavailable = probe();

function compile(source, options = {}) {
  return addon.transform(source, { moduleName: 'r', filename: 'test.jsx', generate: 'ssr', ...options }).code;
}

/// Compiles `source` and evaluates it as a module; `render(fn)` gives the HTML of a component.
function load(source, options = {}) {
  const code = compile(source, options);
  const runtime = createRuntime();
  const cjs = esbuild.transformSync(code, { format: 'cjs', loader: 'js' }).code;
  const module = { exports: {} };
  const requireShim = (name) => {
    if (name === 'r') return runtime;
    throw new Error(`unexpected import ${name}`);
  };
  new Function('require', 'module', 'exports', cjs)(requireShim, module, module.exports);
  const render = (fn) => runtime.renderToString(fn);
  return { exports: module.exports, runtime, render, code };
}

/// The nodes a browser builds from server HTML, inside a fresh document's `<main>`.
function parsePage(html) {
  const { document } = parseHTML('<!doctype html><html><body><main></main></body></html>');
  const main = document.querySelector('main');
  main.innerHTML = html;
  return { document, main };
}

module.exports = { unavailable, compile, load, parsePage };

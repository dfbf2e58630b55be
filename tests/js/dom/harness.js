'use strict';
// Compiles JSX through the add-on in DOM mode and runs the module in a fresh DOM with the test
// runtime standing in for the module the output imports from.
const { parseHTML } = require('linkedom');
const esbuild = require('esbuild');
const { createRuntime } = require('./runtime');

let addon = null;
try {
  addon = require('../../..');
} catch {
  addon = null;
}

/// Why the behaviour tests cannot run in this build, or null when they can: a build whose parser,
/// printer or DOM output is still a placeholder says so in its error message.
function probe() {
  if (!addon) return 'the add-on is not built';
  if (typeof addon.transform !== 'function') return 'the add-on does not export transform yet';
  try {
    addon.transform('const a = <div/>;', { moduleName: 'r', filename: 'probe.jsx' });
  } catch (err) {
    if (/not (built|available)/.test(String(err && err.message))) return err.message;
  }
  return null;
}
const unavailable = probe();

function compile(source, options = {}) {
  return addon.transform(source, { moduleName: 'r', filename: 'test.jsx', ...options }).code;
}

/// Compiles `source`, evaluates it as a module and returns its exports with the DOM and runtime.
function load(source, options = {}) {
  const code = compile(source, options);
  const { window, document } = parseHTML('<!doctype html><html><body></body></html>');
  const runtime = createRuntime(document);
  const cjs = esbuild.transformSync(code, { format: 'cjs', loader: 'js' }).code;
  const module = { exports: {} };
  const requireShim = (name) => {
    if (name === 'r') return runtime;
    throw new Error(`unexpected import ${name}`);
  };
  new Function('require', 'module', 'exports', 'document', cjs)(requireShim, module, module.exports, document);
  const mount = (fn) => {
    const container = document.createElement('main');
    document.body.appendChild(container);
    runtime.render(fn, container);
    return container;
  };
  const click = (node) => node.dispatchEvent(new window.Event('click', { bubbles: true }));
  return { exports: module.exports, runtime, document, window, mount, click, code };
}

module.exports = { unavailable, compile, load };

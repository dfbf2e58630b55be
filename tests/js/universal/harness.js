'use strict';
// Compiles JSX through the add-on in universal (or dynamic) mode and runs the module with the
// in-memory renderer standing in for the module the output imports from. In dynamic mode the
// DOM test runtime, on the same reactive primitives, serves the "dom" renderer's module.
const { parseHTML } = require('linkedom');
const esbuild = require('esbuild');
const { createRuntime } = require('../dom/runtime');
const { createRenderer, serialize } = require('./renderer');
const dom = require('../dom/harness');

const unavailable = dom.unavailable;

function compile(source, options = {}) {
  return dom.compile(source, { generate: 'universal', ...options });
}

/// Compiles `source` and evaluates it as a module: its exports, the renderer, the DOM runtime
/// and document (module "r-dom"), the overlay element that shows the DOM nodes inserted into the
/// tree, and `mount(fn)`, which renders into a fresh root node.
function load(source, options = {}) {
  const code = compile(source, options);
  const { window, document } = parseHTML('<!doctype html><html><body></body></html>');
  const runtime = createRuntime(document);
  const overlay = document.createElement('aside');
  document.body.appendChild(overlay);
  const renderer = createRenderer(runtime, { overlay });
  const cjs = esbuild.transformSync(code, { format: 'cjs', loader: 'js' }).code;
  const module = { exports: {} };
  const modules = { r: renderer, 'r-dom': runtime };
  const requireShim = (name) => {
    if (name in modules) return modules[name];
    throw new Error(`unexpected import ${name}`);
  };
  new Function('require', 'module', 'exports', 'document', cjs)(requireShim, module, module.exports, document);
  const mount = (fn) => renderer.render(fn);
  const click = (node) => node.dispatchEvent(new window.Event('click', { bubbles: true }));
  return { exports: module.exports, renderer, runtime, document, overlay, mount, click, code };
}

module.exports = { unavailable, compile, load, serialize };

'use strict';
// Shared helpers of the robustness tests: the add-on, reading its output back with a reference
// parser, and collecting literal values from that output.
const acorn = require('acorn');

const addon = require('../../..');

/** Parses compiled output as a module (the output holds no JSX). Throws on a syntax error. */
function parseOutput(code) {
  return acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module', allowHashBang: true });
}

/** Every node of an acorn tree, depth first (iterative: outputs can be deep). */
function* nodes(root) {
  const stack = [root];
  while (stack.length) {
    const node = stack.pop();
    if (!node || typeof node.type !== 'string') continue;
    yield node;
    for (const key of Object.keys(node)) {
      const value = node[key];
      if (Array.isArray(value)) {
        for (let i = value.length - 1; i >= 0; --i) stack.push(value[i]);
      } else if (value && typeof value === 'object' && typeof value.type === 'string') {
        stack.push(value);
      }
    }
  }
}

/** The string values a program carries: string literals and cooked template chunks. */
function stringValues(program) {
  const values = [];
  for (const node of nodes(program)) {
    if (node.type === 'Literal' && typeof node.value === 'string') values.push(node.value);
    else if (node.type === 'TemplateElement' && node.value.cooked != null) values.push(node.value.cooked);
  }
  return values;
}

/** True when some string value of the compiled output contains `text`. */
function outputCarries(code, text) {
  return stringValues(parseOutput(code)).some((v) => v.includes(text));
}

/** Calls transform and returns { result } or { error }; anything but an Error is a fault. */
function attempt(code, options) {
  try {
    return { result: addon.transform(code, options) };
  } catch (error) {
    if (!(error instanceof Error)) throw new Error(`transform threw a non-Error: ${String(error)}`);
    return { error };
  }
}

module.exports = { addon, parseOutput, nodes, stringValues, outputCarries, attempt };

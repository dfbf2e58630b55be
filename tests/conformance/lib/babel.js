'use strict';
// Babel parser fixtures: resolving a case's options (category, suite, case, as resolveOptions
// says) and turning them into our file type and goal.
const fs = require('node:fs');
const path = require('node:path');

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch {
    return null;
  }
}

/**
 * Options of the case folder `dir` (relative to `root`) as Babel's fixture runner resolves them:
 * a suite's options.json replaces its category's (the `expect-plugin` suite drops the category's
 * `typescript` plugin that way), and the levels below merge into the suite's.
 */
function resolveOptions(root, dir) {
  const parts = dir.split('/');
  let options = {};
  for (let i = 1; i <= parts.length; i++) {
    const o = readJson(path.join(root, ...parts.slice(0, i), 'options.json'));
    if (o) options = i === 2 ? { ...o } : { ...options, ...o };
  }
  return options;
}

function pluginName(p) {
  return Array.isArray(p) ? p[0] : p;
}

function pluginOptions(p) {
  return Array.isArray(p) ? p[1] || {} : {};
}

/**
 * Decides how we parse a fixture. Returns { skip: reason } for fixtures that need what we do not
 * implement, else { type, goal, mustReject }. `unsupported` maps plugin and option names to the
 * reason they are skipped (skip/babel.txt).
 */
function plan(caseDir, inputName, options, unsupported, recoverable) {
  const category = caseDir.split('/')[0];
  const plugins = options.plugins || [];
  const names = plugins.map(pluginName);
  const ext = path.extname(inputName);
  const ts = names.includes('typescript') || ext === '.ts' || ext === '.tsx';
  for (const p of plugins) {
    const name = pluginName(p);
    // The jsx category turns on flow for all of its inputs, which are meant as plain JSX.
    if (name === 'flow' && category === 'jsx') continue;
    // `name@js`: unsupported in JavaScript files only.
    const key = unsupported.plugins.has(name) ? name : !ts && unsupported.plugins.has(`${name}@js`) ? `${name}@js` : null;
    if (key) return { skip: `plugin ${name}: ${unsupported.plugins.get(key)}` };
    const opts = pluginOptions(p);
    for (const key of Object.keys(opts)) {
      const k = `${name}.${key}`;
      if (unsupported.options.has(k)) return { skip: `plugin option ${k}: ${unsupported.options.get(k)}` };
    }
  }
  for (const key of Object.keys(options)) {
    // Options left at Babel's default change nothing.
    const byDefault = key === 'annexB' ? true : key === 'strictMode' ? undefined : false;
    if (unsupported.options.has(key) && options[key] !== byDefault) {
      return { skip: `option ${key}: ${unsupported.options.get(key)}` };
    }
  }
  const jsx = names.includes('jsx') || ext === '.tsx';
  const dts = plugins.some((p) => pluginName(p) === 'typescript' && pluginOptions(p).dts);
  const type = ts ? (dts ? 'dts' : jsx ? 'tsx' : 'ts') : jsx ? 'jsx' : 'js';
  const goal = options.sourceType || (ext === '.mjs' ? 'module' : 'script');
  // Babel validates its options before parsing; those errors say nothing about the syntax.
  if (typeof options.throws === 'string' && !/\(\d+:\d+\)/.test(options.throws)) {
    return { skip: `Babel option error, not a syntax error: ${options.throws}` };
  }
  const reject = 'throws' in options || recoverable.has(caseDir);
  return { type, goal, mustReject: reject, throws: options.throws || recoverable.get(caseDir) || null };
}

/** The cases of recoverable-errors.tsv: Babel reports errors there without throwing. */
function readRecoverable(root) {
  const map = new Map();
  let text;
  try {
    text = fs.readFileSync(path.join(root, 'recoverable-errors.tsv'), 'utf8');
  } catch {
    return map;
  }
  for (const line of text.split('\n').slice(1)) {
    const [fixture, , errors] = line.split('\t');
    if (fixture) map.set(fixture, errors || 'error');
  }
  return map;
}

module.exports = { resolveOptions, plan, readRecoverable };

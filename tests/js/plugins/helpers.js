'use strict';
// Shared by the plugin tests: the example app, the options every build uses, and the checks every
// bundle must pass (plain JavaScript, the runtime imported from moduleName, a map back to the source).
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const acorn = require('acorn');
const { unavailable } = require('../dom/harness');

const ROOT = path.resolve(__dirname, '..', '..', '..');
const EXAMPLES = path.join(ROOT, 'examples');
const BROWSER_RUNTIME = path.join(__dirname, 'browser-runtime.mjs');
const SERVER_RUNTIME = path.join(__dirname, 'server-runtime.mjs');
const OPTIONS = { moduleName: 'my-runtime', builtIns: ['For', 'Show'] };

/** Code fragments the bundles keep verbatim, with the source line they come from. */
const MARKERS = [
  { file: 'todo-list.tsx', text: 'nextId++' },
  { file: 'todo-list.tsx', text: 'preventDefault()' },
  { file: 'counter.jsx', text: 'count() + 1' },
].map((m) => {
  const lines = fs.readFileSync(path.join(EXAMPLES, m.file), 'utf8').split('\n');
  return { ...m, line: lines.findIndex((l) => l.includes(m.text)) + 1 };
});

const made = [];
process.on('exit', () => {
  for (const dir of made) fs.rmSync(dir, { recursive: true, force: true });
});

/** A fresh folder, removed when the test process ends. */
function tempDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `jsx-plugin-${prefix}-`));
  made.push(dir);
  return dir;
}

/** Skips with the reason when the add-on cannot compile JSX in this build. */
const skip = unavailable || false;

/** Parses the bundle as plain JavaScript: any JSX or type syntax left fails here. */
function assertPlainJs(code, label) {
  try {
    acorn.parse(code, { ecmaVersion: 'latest', sourceType: 'module' });
  } catch (err) {
    const line = code.split('\n')[err.loc.line - 1];
    assert.fail(`${label}: not plain JavaScript (${err.message}): ${line && line.trim().slice(0, 120)}`);
  }
}

/** Every marker of the app traced through the final map lands on its original file and line. */
async function assertMapsToSource(code, map, label, markers = MARKERS) {
  const { TraceMap, originalPositionFor, generatedPositionFor } = await import('@jridgewell/trace-mapping');
  const tracer = new TraceMap(typeof map === 'string' ? map : JSON.stringify(map));
  const lines = code.split('\n');
  for (const marker of markers) {
    const line = lines.findIndex((l) => l.includes(marker.text));
    assert.ok(line >= 0, `${label}: ${marker.text} is in the bundle`);
    const column = lines[line].indexOf(marker.text);
    const original = originalPositionFor(tracer, { line: line + 1, column });
    assert.ok(original.source && original.source.endsWith(marker.file), `${label}: ${marker.text} maps to ${original.source}, not ${marker.file}`);
    assert.equal(original.line, marker.line, `${label}: ${marker.text} maps to line ${original.line} of ${marker.file}`);
    // A breakpoint on the marker's source position stops on its line in the bundle.
    const sourceText = fs.readFileSync(path.join(EXAMPLES, marker.file), 'utf8').split('\n')[marker.line - 1];
    const needle = { source: original.source, line: marker.line, column: sourceText.indexOf(marker.text) };
    const generated = generatedPositionFor(tracer, needle);
    assert.equal(generated.line, line + 1, `${label}: a breakpoint on ${marker.file}:${marker.line} lands on line ${generated.line}`);
  }
}

/** The checks every bundle of the example app passes. */
async function assertAppBundle(code, map, label) {
  assertPlainJs(code, label);
  assert.match(code, /(?:from\s*|require\(|import\()\s*["']my-runtime["']/, `${label}: imports the runtime from moduleName`);
  assert.match(code, /<section class=todo>/, `${label}: DOM templates`);
  assert.doesNotMatch(code, /jsx-runtime|createElement\(/, `${label}: another runtime's JSX calls`);
  await assertMapsToSource(code, map, label);
}

/** A Vite dev server without HTTP or file watching, for transformRequest; the runtime is aliased. */
async function viteDevServer(root, options) {
  const { createServer } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  return createServer({
    root,
    configFile: false,
    logLevel: 'silent',
    appType: 'custom',
    server: { middlewareMode: true, ws: false, watch: null },
    plugins: [jsx(options)],
    resolve: { alias: { 'my-runtime': BROWSER_RUNTIME } },
  });
}

/** Runs a webpack or Rspack compiler once and closes it. */
function runCompiler(compiler) {
  return new Promise((resolve, reject) => {
    compiler.run((err, stats) => compiler.close(() => (err ? reject(err) : resolve(stats))));
  });
}

module.exports = {
  viteDevServer,
  runCompiler, ROOT, EXAMPLES, BROWSER_RUNTIME, SERVER_RUNTIME, OPTIONS, MARKERS, skip, tempDir, assertPlainJs, assertMapsToSource, assertAppBundle };

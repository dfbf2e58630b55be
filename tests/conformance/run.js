#!/usr/bin/env node
// Conformance runner: parses the shared corpora with build/ast_dump and compares with the
// expectations committed in tests/conformance/expected/ (a ratchet: known failures by path).
//
//   node tests/conformance/run.js [--update] [--jobs=N] [--verbose] [--grep=TEXT] [SUITE ...]
//
// SUITE selects suites by name or prefix ("test262" selects test262, test262-ast and
// test262-roundtrip). Prints one line per suite; exits non-zero when a check that passed before
// fails now. --update rewrites the expectation files of the suites that ran; --grep runs only the
// files whose path contains TEXT. Reasons for every failure are written to
// <build>/conformance/<suite>.txt.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const root = path.resolve(__dirname, '..', '..');
const here = __dirname;
const buildDir = process.env.JSX_BUILD_DIR ? path.resolve(process.env.JSX_BUILD_DIR) : path.join(root, 'build');
const corpora = process.env.JSX_CORPORA ? path.resolve(process.env.JSX_CORPORA) : path.resolve(root, '..', 'shared', 'corpora');

/** Every suite, in report order, with the corpus task kind that produces it. */
const SUITES = [
  ['test262', 'test262'], // positives parse, parse-phase negatives are rejected
  ['test262-ast', 'test262'], // positives: AST equals acorn's
  ['test262-roundtrip', 'test262'], // positives: print, reparse, same tree, same comments, idempotent
  ['babel', 'babel'],
  ['babel-ast', 'babel'],
  ['babel-typescript', 'babel'],
  ['babel-roundtrip', 'babel'],
  ['ts-estree', 'ts-estree'], // fixtures parse, _error_ fixtures are rejected
  ['ts-estree-ast', 'ts-estree'], // AST equals the TS-ESTree snapshot
  ['ts-estree-roundtrip', 'ts-estree'],
  ['realworld-js', 'realworld'], // .js/.jsx/.mjs/.cjs: AST equals acorn's
  ['realworld-ts', 'realworld'], // .ts/.tsx/.d.ts/.mts: AST equals typescript-estree's
  ['realworld-roundtrip', 'realworld'],
  ['realworld-comments', 'realworld'], // printed comments equal the input's (reference lexers)
  ['realworld-sourcemap', 'realworld'], // identifiers map back to the same identifiers
  ['typescript-lib', 'typescript-lib'], // the typescript package's lib.*.d.ts vs typescript-estree
  ['typescript-lib-roundtrip', 'typescript-lib'],
];

function parseArgs(argv) {
  const opts = { update: false, verbose: false, jobs: 0, filters: [], grep: null };
  for (const a of argv) {
    if (a === '--update') opts.update = true;
    else if (a === '--verbose' || a === '-v') opts.verbose = true;
    else if (a.startsWith('--jobs=')) opts.jobs = Number(a.slice(7));
    else if (a.startsWith('--grep=')) opts.grep = a.slice(7);
    else if (a === '--help' || a === '-h') {
      console.log(fs.readFileSync(__filename, 'utf8').split('\n').slice(1, 11).map((l) => l.replace(/^\/\/ ?/, '')).join('\n'));
      process.exit(0);
    } else if (a.startsWith('-')) throw new Error(`unknown option ${a}`);
    else opts.filters.push(a);
  }
  if (opts.grep !== null && opts.update) throw new Error('--update records whole suites: it cannot be combined with --grep');
  if (!opts.jobs) opts.jobs = Number(process.env.CONFORMANCE_JOBS) || Math.min(os.availableParallelism?.() ?? os.cpus().length, 8);
  return opts;
}

function selectSuites(filters) {
  const names = SUITES.map(([s]) => s);
  if (!filters.length) return names;
  const picked = names.filter((s) => filters.some((f) => s === f || s.startsWith(`${f}-`)));
  const unknown = filters.filter((f) => !names.some((s) => s === f || s.startsWith(`${f}-`)));
  if (unknown.length) throw new Error(`unknown suite ${unknown.join(', ')}; suites: ${names.join(', ')}`);
  return picked;
}

/** Lines of a skip list (skip/*.txt) split into words: [[word, ..., reason]], comments dropped. */
function readList(file, words) {
  if (!fs.existsSync(file)) return [];
  const out = [];
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const t = line.trim();
    if (!t || t.startsWith('#')) continue;
    const parts = t.split(/\s+/);
    out.push([...parts.slice(0, words), parts.slice(words).join(' ') || 'skipped']);
  }
  return out;
}

function readBabelSkips() {
  const skips = { plugins: new Map(), options: new Map() };
  for (const [kind, name, reason] of readList(path.join(here, 'skip', 'babel.txt'), 2)) {
    if (kind === 'plugin') skips.plugins.set(name, reason);
    else if (kind === 'option') skips.options.set(name, reason);
    else throw new Error(`skip/babel.txt: unknown entry kind ${kind}`);
  }
  return skips;
}

function walk(dir, accept, out = []) {
  let entries;
  try {
    entries = fs.readdirSync(dir, { withFileTypes: true });
  } catch {
    return out;
  }
  for (const e of entries) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p, accept, out);
    else if (accept(p, e.name)) out.push(p);
  }
  return out;
}

/** The tasks of one corpus: { kind, file, id, ... }. */
function enumerate(corpus) {
  const tasks = [];
  if (corpus === 'test262') {
    const base = path.join(corpora, 'test262');
    for (const sub of ['test/language', 'test/annexB/language']) {
      for (const file of walk(path.join(base, sub), (p, n) => n.endsWith('.js') && !n.includes('_FIXTURE'))) {
        tasks.push({ kind: 'test262', file, id: path.relative(base, file) });
      }
    }
  } else if (corpus === 'babel') {
    const base = path.join(corpora, 'babel-parser');
    const cats = ['core', 'esprima', 'jsx', 'typescript'];
    for (const e of fs.existsSync(base) ? fs.readdirSync(base) : []) if (/^es20\d\d$/.test(e)) cats.push(e);
    for (const cat of cats) {
      for (const file of walk(path.join(base, cat), (p, n) => /^input\.[cm]?[jt]sx?$/.test(n))) {
        tasks.push({ kind: 'babel', file, id: path.relative(base, path.dirname(file)) });
      }
    }
  } else if (corpus === 'ts-estree') {
    const base = path.join(corpora, 'ts-estree');
    for (const file of walk(base, (p, n) => n === 'fixture.ts' || n === 'fixture.tsx')) {
      const id = path.relative(base, path.dirname(file));
      tasks.push({ kind: 'ts-estree', file, id, error: id.split(path.sep).includes('_error_') });
    }
  } else if (corpus === 'realworld') {
    const base = path.join(corpora, 'realworld');
    for (const file of walk(base, (p, n) => /\.(js|jsx|mjs|cjs|ts|tsx|mts|cts)$/.test(n))) {
      tasks.push({ kind: 'real', suite: 'realworld', file, id: path.relative(base, file) });
    }
  } else if (corpus === 'typescript-lib') {
    let lib;
    try {
      lib = path.dirname(require.resolve('typescript/lib/lib.d.ts', { paths: [root] }));
    } catch {
      return tasks;
    }
    for (const n of fs.readdirSync(lib)) {
      if (/^lib\..*\.d\.ts$/.test(n) || n === 'lib.d.ts') tasks.push({ kind: 'real', suite: 'typescript-lib', file: path.join(lib, n), id: n });
    }
  }
  for (const t of tasks) {
    try {
      t.size = fs.statSync(t.file).size;
    } catch {
      t.size = 0;
    }
  }
  return tasks;
}

function readExpected(suite) {
  const file = path.join(here, 'expected', `${suite}.txt`);
  if (!fs.existsSync(file)) return null;
  return new Set(fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')));
}

function writeExpected(suite, failures) {
  const file = path.join(here, 'expected', `${suite}.txt`);
  const header = `# Known failures of the ${suite} conformance suite, one per line (see tests/conformance/README.md).\n# Regenerate with: npm run conformance -- --update\n`;
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, header + failures.map((f) => `${f}\n`).join(''));
}

function runTasks(tasks, opts, workerData) {
  return new Promise((resolve, reject) => {
    const rows = [];
    let next = 0;
    let done = 0;
    const depth = 4;
    const workers = [];
    const started = Date.now();
    let lastProgress = started;
    const n = Math.max(1, Math.min(opts.jobs, tasks.length));
    if (!tasks.length) return resolve(rows);
    const feed = (w) => {
      while (w.inFlight < depth && next < tasks.length) {
        w.inFlight++;
        w.postMessage({ index: next, task: tasks[next] });
        next++;
      }
      if (!w.inFlight && next >= tasks.length) w.postMessage({ done: true });
    };
    for (let i = 0; i < n; i++) {
      const w = new Worker(path.join(here, 'lib', 'worker.js'), { workerData });
      w.inFlight = 0;
      w.on('message', (msg) => {
        w.inFlight--;
        for (const r of msg.rows) rows.push(r);
        done++;
        const now = Date.now();
        if (process.stderr.isTTY && now - lastProgress > 500) {
          lastProgress = now;
          process.stderr.write(`\r  ${done}/${tasks.length} files, ${((now - started) / 1000).toFixed(0)}s `);
        }
        if (done === tasks.length) {
          if (process.stderr.isTTY) process.stderr.write('\r\x1b[K');
          for (const x of workers) x.postMessage({ done: true });
          resolve(rows);
        } else feed(w);
      });
      w.on('error', (err) => reject(err));
      workers.push(w);
      feed(w);
    }
  });
}

function report(suite, results, opts) {
  const counts = { pass: 0, fail: 0, skip: 0 };
  for (const r of results.values()) counts[r.status]++;
  const failures = [...results].filter(([, r]) => r.status === 'fail').map(([id]) => id).sort();
  const expected = readExpected(suite);
  const regressions = failures.filter((id) => !expected || !expected.has(id));
  const improvements = expected ? [...expected].filter((id) => results.get(id)?.status === 'pass').sort() : [];
  if (opts.grep !== null) return reportSome(suite, results, expected, regressions, improvements);
  let line = `${suite}: ${counts.pass} passed, ${counts.fail} failed, ${counts.skip} skipped`;
  const groups = {};
  for (const r of results.values()) {
    if (!r.group || r.status === 'skip') continue;
    const g = (groups[r.group] ||= { pass: 0, all: 0 });
    g.all++;
    if (r.status === 'pass') g.pass++;
  }
  const pct = (g) => `${g.pass}/${g.all} (${((100 * g.pass) / g.all).toFixed(2)}%)`;
  if (groups.positive || groups.negative) {
    const parts = [];
    if (groups.positive) parts.push(`positives parsed ${pct(groups.positive)}`);
    if (groups.negative) parts.push(`negatives rejected ${pct(groups.negative)}`);
    line += ` [${parts.join(', ')}]`;
  }
  const notes = [];
  if (improvements.length) notes.push(`${improvements.length} newly passing`);
  if (regressions.length && !opts.update) notes.push(`${regressions.length} ${expected ? 'regressed' : 'failing with no expectation file'}`);
  if (notes.length) line += ` (${notes.join(', ')})`;
  console.log(line);
  const limit = opts.verbose ? Infinity : 10;
  if (!expected && !opts.update) console.log(`  no expectation file yet: record one with --update`);
  else if (!opts.update) {
    for (const id of regressions.slice(0, limit)) console.log(`  FAIL ${id}: ${results.get(id).reason}`);
    if (regressions.length > limit) console.log(`  ... ${regressions.length - limit} more in the report`);
  }
  for (const id of improvements.slice(0, limit)) console.log(`  now passes: ${id}`);
  if (improvements.length > limit) console.log(`  ... ${improvements.length - limit} more now pass`);
  if (opts.update) writeExpected(suite, failures);

  const dir = path.join(buildDir, 'conformance');
  fs.mkdirSync(dir, { recursive: true });
  const lines = [...results].sort(([a], [b]) => (a < b ? -1 : 1)).filter(([, r]) => r.status !== 'pass');
  fs.writeFileSync(path.join(dir, `${suite}.txt`), lines.map(([id, r]) => `${r.status}\t${id}\t${r.reason}\n`).join(''));
  return opts.update ? 0 : regressions.length;
}

/** With --grep: the selected files' outcomes, without touching the report files. */
function reportSome(suite, results, expected, regressions, improvements) {
  if (!results.size) return 0;
  for (const [id, r] of [...results].sort(([a], [b]) => (a < b ? -1 : 1))) {
    const known = expected && expected.has(id) ? ' (known)' : '';
    console.log(`${suite}: ${r.status.toUpperCase()} ${id}${r.status === 'pass' ? '' : `${known}: ${r.reason}`}`);
  }
  return expected ? regressions.length : 0;
}

async function main() {
  const opts = parseArgs(process.argv.slice(2));
  const suites = selectSuites(opts.filters);
  if (!fs.existsSync(corpora)) {
    console.log(`conformance: skipped, no corpora at ${corpora} (they live in ../shared/corpora beside the checkout)`);
    return 0;
  }
  const binary = path.join(buildDir, process.platform === 'win32' ? 'ast_dump.exe' : 'ast_dump');
  if (!fs.existsSync(binary)) {
    console.error(`conformance: ${binary} not found; build first (node scripts/build.js)`);
    return 1;
  }
  const started = Date.now();
  const kinds = [...new Set(SUITES.filter(([s]) => suites.includes(s)).map(([, k]) => k))];
  const tasks = [];
  for (const k of kinds) {
    const t = enumerate(k).filter((task) => opts.grep === null || task.id.includes(opts.grep));
    if (!t.length && opts.grep === null) console.log(`conformance: no files for ${k} (corpus missing?)`);
    tasks.push(...t);
  }
  // Longest first, so that no big file is left for the end of the run.
  tasks.sort((a, b) => b.size - a.size);
  const workerData = {
    binary,
    suites,
    test262Features: new Map(readList(path.join(here, 'skip', 'test262-features.txt'), 1)),
    babelSkips: readBabelSkips(),
    babelRoot: path.join(corpora, 'babel-parser'),
  };
  const rows = await runTasks(tasks, opts, workerData);
  const bySuite = new Map(suites.map((s) => [s, new Map()]));
  for (const [suite, id, status, reason, group] of rows) {
    bySuite.get(suite)?.set(id, { status, reason: String(reason || '').replace(/\s+/g, ' ').slice(0, 2000), group });
  }
  let regressions = 0;
  for (const s of suites) regressions += report(s, bySuite.get(s), opts);
  const secs = ((Date.now() - started) / 1000).toFixed(1);
  console.log(`conformance: ${tasks.length} files in ${secs}s with ${opts.jobs} jobs; reasons in ${path.relative(root, path.join(buildDir, 'conformance'))}/`);
  if (opts.update) console.log('conformance: expectation files updated');
  else if (regressions) console.log(`conformance: ${regressions} regression(s) against tests/conformance/expected/`);
  return regressions ? 1 : 0;
}

main().then(
  (code) => process.exit(code),
  (err) => {
    console.error(`conformance: ${err.stack || err.message}`);
    process.exit(2);
  },
);

'use strict';
// The input sets: the real-world corpus (read in place, never copied) split into files with JSX
// and plain script files, a deterministic sample of the JSX set for the slow compilers, and the
// generated stress files, written to a temporary directory for the run.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const stress = require('./stress');
const { assembleModule } = require('./assemble');

const root = path.resolve(__dirname, '..', '..');
const corpusDir = path.resolve(root, '..', 'shared', 'corpora', 'realworld');

const jsxExtensions = new Set(['.jsx', '.tsx']);
const scriptExtensions = new Set(['.js', '.mjs', '.cjs', '.ts', '.mts', '.cts']);

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else if (entry.isFile()) out.push(full);
  }
  return out;
}

function load(files) {
  return files.map((file) => {
    const code = fs.readFileSync(file, 'utf8');
    return { file, code, bytes: Buffer.byteLength(code) };
  });
}

function makeSet(id, title, files, extra = {}) {
  return { id, title, files, bytes: files.reduce((n, f) => n + f.bytes, 0), ...extra };
}

/** Every `step`-th file: spread over all projects, stable between runs. */
function every(files, step) {
  return step <= 1 ? files : files.filter((_, i) => i % step === 0);
}

/**
 * Builds the sets. `quick` thins the corpus and shrinks the stress files so a run takes seconds.
 * Returns the sets plus notes (e.g. why the corpus is missing) and the temp dir to remove.
 */
function loadInputs({ quick, accepts = () => true }) {
  const notes = [];
  const sets = [];
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'jsx-bench-'));
  const shape = stress.stressShape(quick);
  if (fs.existsSync(corpusDir)) {
    const all = walk(corpusDir, []).sort();
    const jsx = all.filter((f) => jsxExtensions.has(path.extname(f)));
    const scripts = all.filter((f) => scriptExtensions.has(path.extname(f)));
    const jsxFiles = load(every(jsx, quick ? 8 : 1));
    const scriptFiles = load(every(scripts, quick ? 8 : 1));
    sets.push(makeSet('realworld-jsx', 'real-world .jsx/.tsx', jsxFiles, { target: true }));
    sets.push(makeSet('realworld-script', 'real-world .ts/.js (incl. .mts/.cts/.mjs/.cjs, .d.ts)', scriptFiles));
    // The slow compilers see a sample of about 1 MB (quick: 0.25 MB); every compiler runs on it so
    // their ratios are measured side by side on the same files.
    const budget = quick ? 256 * 1024 : 1024 * 1024;
    const total = jsxFiles.reduce((n, f) => n + f.bytes, 0);
    const sample = every(jsxFiles, Math.max(1, Math.floor(total / budget)));
    sets.push(makeSet('realworld-jsx-sample', 'sample of the real-world .jsx/.tsx set', sample, { sample: true }));
    const assembled = assembleModule(jsxFiles, corpusDir, shape.manyBytes, accepts);
    if (assembled) {
      const file = path.join(tmp, 'realworld-joined.tsx');
      fs.writeFileSync(file, assembled.code);
      const joined = load([file]);
      // Scaling: the start of the same module at 1/16 and 1/4 of its size, called 16 and 4
      // times, so every pass compiles as many bytes of the same real code; the whole module is
      // the 16x row.
      for (const [factor, id] of [[16, 'scale-1x'], [4, 'scale-4x']]) {
        const part = assembled.prefix(Math.round(joined[0].bytes / factor));
        const partFile = path.join(tmp, `realworld-joined-${id}.tsx`);
        fs.writeFileSync(partFile, part.code);
        const one = load([partFile])[0];
        const calls = Math.max(1, Math.round(joined[0].bytes / one.bytes));
        const label = id.slice(6);
        sets.push(makeSet(id, `scaling ${label}: the joined module's first ${part.files} files (${(one.bytes / 1024).toFixed(0)} KB), ${calls} calls`, Array(calls).fill(one), { noRss: true, mapsOnly: true }));
      }
      sets.push(makeSet('stress-realworld', `real-world .jsx/.tsx, ${assembled.files} files joined into one module (${(joined[0].bytes / 1048576).toFixed(1)} MB; scaling 16x)`, joined, { linearity: true }));
    } else {
      notes.push('typescript is not installed: the module joined from real-world files is skipped');
    }
  } else {
    notes.push(`real-world corpus not found at ${corpusDir}: its sets are skipped`);
  }

  const { many, manySmall, dense, deep, small, attributes, siblings, chains } = stress.writeStressFiles(tmp, quick);
  const manyFiles = load([many]);
  const deepFiles = load([deep]);
  const mb = (files) => `${(files[0].bytes / 1048576).toFixed(1)} MB`;
  sets.push(makeSet('stress-many', `generated TSX, many components (${mb(manyFiles)})`, manyFiles, { linearity: true }));
  // As many calls on a 100 KB file of the same code as make up the big file, so both passes
  // take about as long.
  const manySmallFile = load([manySmall])[0];
  const manySmallFiles = Array.from({ length: Math.max(1, Math.round(manyFiles[0].bytes / manySmallFile.bytes)) }, () => manySmallFile);
  sets.push(makeSet('stress-many-100k', `the same generated TSX, ${(manySmallFile.bytes / 1024).toFixed(0)} KB files, ${manySmallFiles.length} calls`, manySmallFiles));
  const denseFiles = load([dense]);
  sets.push(makeSet('stress-dense', `generated TSX, components only (${mb(denseFiles)}, about twice the corpus's JSX share)`, denseFiles));
  sets.push(makeSet('stress-deep', `generated JSX, ${shape.blocks} trees nested ${shape.depth} levels deep`, deepFiles, { pathological: true }));
  // The other pathological forms, each file called often enough that a pass compiles about as
  // many bytes as the deep-nesting file.
  const pathological = [
    ['stress-attributes', attributes, `generated JSX, elements with ${shape.attributes} attributes each (static, dynamic, spread)`],
    ['stress-siblings', siblings, `generated JSX, ${shape.siblings} siblings in one parent (native and component)`],
    ['stress-conditionals', chains, `generated JSX, chains of ${shape.chain} conditionals (?: and &&)`],
  ];
  for (const [id, file, title] of pathological) {
    const one = load([file])[0];
    const calls = Math.max(1, Math.round(deepFiles[0].bytes / one.bytes));
    sets.push(makeSet(id, `${title}, ${(one.bytes / 1024).toFixed(0)} KB${calls > 1 ? `, ${calls} calls` : ''}`, Array(calls).fill(one), { pathological: true, noRss: true, mapsOnly: true }));
  }
  // The same small module as many calls: shows the fixed cost of one call.
  const smallFile = load([small])[0];
  const copies = Array.from({ length: stress.kSmallCopies }, () => smallFile);
  sets.push(makeSet('stress-small', `one small JSX module (${smallFile.bytes} bytes), ${stress.kSmallCopies} calls`, copies, { perCall: true }));
  // The counter of examples/, a component as a user writes it (with a comment), as many calls.
  const counterFile = load([path.join(root, 'examples', 'counter.jsx')])[0];
  const counters = Array.from({ length: stress.kSmallCopies }, () => counterFile);
  sets.push(makeSet('stress-counter', `examples/counter.jsx (${counterFile.bytes} bytes), ${stress.kSmallCopies} calls`, counters, { perCall: true }));
  return { sets, notes, tmp, corpusDir };
}

module.exports = { loadInputs, corpusDir };

#!/usr/bin/env node
// Writes a seed corpus for one fuzz target into OUTDIR, sampled from the shared corpora: each seed
// is the target's selector byte(s) for the file's source type followed by the file's text.
//
//   node fuzz/seeds.js --target=parse|roundtrip|transform [--count=N] [--max-bytes=N] OUTDIR
//
// The sample is deterministic (a hash of the path decides), spread evenly over the corpora, and
// never written anywhere but OUTDIR.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');

const root = path.resolve(__dirname, '..');
const corpora = path.resolve(root, '..', 'shared', 'corpora');

function parseArgs(argv) {
  const opts = { target: 'parse', count: 3000, maxBytes: 8192, out: null };
  for (const arg of argv) {
    if (arg.startsWith('--target=')) opts.target = arg.slice(9);
    else if (arg.startsWith('--count=')) opts.count = Number(arg.slice(8));
    else if (arg.startsWith('--max-bytes=')) opts.maxBytes = Number(arg.slice(12));
    else if (!opts.out) opts.out = arg;
    else throw new Error(`unexpected argument ${arg}`);
  }
  if (!opts.out) throw new Error('usage: seeds.js --target=NAME [--count=N] [--max-bytes=N] OUTDIR');
  return opts;
}

// Language index of the selector byte: js, jsx, ts, tsx, d.ts (fuzz/support/checks.h).
function languageOf(file) {
  if (/\.d\.[mc]?ts$/.test(file)) return 4;
  if (file.endsWith('.tsx')) return 3;
  if (/\.[mc]?ts$/.test(file)) return 2;
  if (file.endsWith('.jsx')) return 1;
  if (/\.[mc]?js$/.test(file)) return /[\\/]jsx[\\/]/.test(file) ? 1 : 0;
  return -1;
}

// Index into the transform target's file names: App.js, .mjs, .cjs, .jsx, .ts, .mts, .cts, .tsx, types.d.ts.
function fileNameIndexOf(file) {
  if (/\.d\.[mc]?ts$/.test(file)) return 8;
  const ext = path.extname(file);
  const index = ['.js', '.mjs', '.cjs', '.jsx', '.ts', '.mts', '.cts', '.tsx'].indexOf(ext);
  if (ext === '.js' && languageOf(file) === 1) return 3;
  return index < 0 ? 7 : index;
}

// Module goal index: module, script, CommonJS, unambiguous.
function goalOf(file, text) {
  if (/\.m[jt]s$/.test(file)) return 0;
  if (/\.c[jt]s$/.test(file)) return 2;
  if (file.includes(`${path.sep}test262${path.sep}`)) return /flags:\s*\[[^\]]*\bmodule\b/.test(text) ? 0 : 1;
  return 3;
}

function walk(dir, out) {
  let entries;
  try {
    entries = fs.readdirSync(dir, { withFileTypes: true });
  } catch {
    return;
  }
  for (const entry of entries) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(p, out);
    else if (entry.isFile() && languageOf(p) >= 0) out.push(p);
  }
}

function hashOf(text) {
  return crypto.createHash('sha1').update(text).digest();
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  if (!fs.existsSync(corpora)) {
    console.error(`seeds: ${corpora} is absent; fuzzing starts from an empty corpus`);
    return;
  }
  fs.mkdirSync(opts.out, { recursive: true });
  const groups = fs.readdirSync(corpora, { withFileTypes: true }).filter((e) => e.isDirectory()).map((e) => e.name).sort();
  const perGroup = Math.ceil(opts.count / Math.max(1, groups.length));
  let written = 0;
  for (const group of groups) {
    const files = [];
    walk(path.join(corpora, group), files);
    // Order by hash of the relative path: a stable pseudo-random sample.
    files.sort((a, b) => Buffer.compare(hashOf(path.relative(corpora, a)), hashOf(path.relative(corpora, b))));
    let taken = 0;
    for (const file of files) {
      if (taken >= perGroup) break;
      const stat = fs.statSync(file);
      if (stat.size === 0 || stat.size > opts.maxBytes) continue;
      const text = fs.readFileSync(file);
      const selector = languageOf(file) + 5 * goalOf(file, text.toString('latin1'));
      let prefix = [selector];
      if (opts.target === 'transform') {
        // fuzz/support/checks.h transformOptionsFromPrefix: the file name that matches the
        // file's type, a valid mode with moduleName present, and the other options varied by file.
        const h = hashOf(file);
        prefix = [fileNameIndexOf(file) + 12 * (h[0] % 4), (h[1] & 0xf0) | (h[1] % 4), h[2], h[3]];
      }
      fs.writeFileSync(path.join(opts.out, `${group}-${taken}`), Buffer.concat([Buffer.from(prefix), text]));
      ++taken;
      ++written;
    }
  }
  console.error(`seeds: ${written} files for ${opts.target} in ${opts.out}`);
}

try {
  main();
} catch (err) {
  console.error(`seeds: ${err.message}`);
  process.exit(1);
}

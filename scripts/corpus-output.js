#!/usr/bin/env node
// Writes the output of every real-world corpus file (or the error it fails with) into a folder,
// one file per input, so two builds of the compiler can be compared with `diff -r`:
//   node scripts/corpus-output.js OUT_DIR [--generate=dom] [--hydratable] [--source-map] [--all]
// By default only .jsx/.tsx files are written; --all takes every script file of the corpus.
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const args = process.argv.slice(2);
const outDir = args.find((a) => !a.startsWith('--'));
if (!outDir) {
  console.error('usage: node scripts/corpus-output.js OUT_DIR [--generate=MODE] [--hydratable] [--source-map] [--all]');
  process.exit(2);
}
const flag = (name) => args.includes(`--${name}`);
const generate = (args.find((a) => a.startsWith('--generate=')) || '--generate=dom').split('=')[1];
const corpus = path.resolve(__dirname, '..', '..', 'shared', 'corpora', 'realworld');
if (!fs.existsSync(corpus)) {
  console.error(`the real-world corpus is absent (${corpus})`);
  process.exit(1);
}
const { transform } = require(process.env.JSX_ADDON ? path.resolve(process.env.JSX_ADDON) : '..');
const pattern = flag('all') ? /\.(jsx|tsx|js|ts|mjs|cjs|mts|cts)$/ : /\.(jsx|tsx)$/;

let count = 0;
let failed = 0;
(function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(p);
    else if (pattern.test(entry.name)) {
      const rel = path.relative(corpus, p);
      let text;
      try {
        const r = transform(fs.readFileSync(p, 'utf8'), {
          moduleName: 'r',
          filename: entry.name,
          generate,
          hydratable: flag('hydratable'),
          sourceMap: flag('source-map'),
        });
        text = r.map ? `${r.code}\n//# map ${r.map}\n` : r.code;
      } catch (err) {
        failed++;
        text = `!error ${err.code}: ${err.message}${err.loc ? ` @${err.loc.line}:${err.loc.column}` : ''}\n`;
      }
      const target = path.join(outDir, rel);
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.writeFileSync(target, text);
      count++;
    }
  }
})(corpus);
console.log(`${count} files written to ${outDir} (${failed} failed)`);

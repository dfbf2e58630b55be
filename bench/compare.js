#!/usr/bin/env node
// Compares two runs of `npm run bench`: node bench/compare.js OLD.json NEW.json
// Prints each compiler's median MB/s in both runs and the change, set by set, then the pool's.
'use strict';
const fs = require('node:fs');

const [oldFile, newFile] = process.argv.slice(2);
if (!oldFile || !newFile) {
  console.error('usage: node bench/compare.js OLD.json NEW.json');
  process.exit(2);
}
const load = (f) => JSON.parse(fs.readFileSync(f, 'utf8'));
const before = load(oldFile);
const after = load(newFile);
console.log(`old: ${before.date} ${before.git ? before.git.commit.slice(0, 10) : ''}\nnew: ${after.date} ${after.git ? after.git.commit.slice(0, 10) : ''}`);
if (before.quick !== after.quick) console.log('note: one run is --quick, the other is not: inputs differ');

const fmt = (r) => (!r ? 'absent' : r.unavailable ? 'n/a' : r.mbPerSecond.toFixed(1));
for (const set of after.sets) {
  const old = before.sets.find((s) => s.id === set.id);
  console.log(`\n${set.title}${old && old.acceptedBytes !== set.acceptedBytes ? ' (timed files differ between the runs)' : ''}`);
  for (const row of set.rows) {
    const prev = old && old.rows.find((r) => r.tool === row.tool);
    let change = '';
    if (prev && !prev.unavailable && !row.unavailable) {
      const pct = (row.mbPerSecond / prev.mbPerSecond - 1) * 100;
      change = `${pct >= 0 ? '+' : ''}${pct.toFixed(1)}%`;
    }
    console.log(`  ${row.tool.padEnd(20)} ${fmt(prev).padStart(8)} -> ${fmt(row).padStart(8)} MB/s  ${change}`);
  }
}

if (after.pool && after.pool.points) {
  console.log(`\nworker pool (${after.pool.cores} cores available in the new run${before.pool ? `, ${before.pool.cores} in the old` : ''})`);
  for (const p of after.pool.points) {
    const prev = before.pool && before.pool.points && before.pool.points.find((q) => q.threads === p.threads);
    for (const tool of ['ours', 'oxc']) {
      const a = p.unavailable ? undefined : p[tool];
      const b = !prev || prev.unavailable ? undefined : prev[tool];
      const change = a && b ? `${a.mbPerSecond >= b.mbPerSecond ? '+' : ''}${((a.mbPerSecond / b.mbPerSecond - 1) * 100).toFixed(1)}%` : '';
      const f = (x) => (x ? x.mbPerSecond.toFixed(1) : 'absent');
      console.log(`  ${`${p.threads} threads, ${tool}`.padEnd(20)} ${f(b).padStart(8)} -> ${f(a).padStart(8)} MB/s  ${change}`);
    }
  }
}

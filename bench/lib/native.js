'use strict';
// Runs the native benchmark binary (bench/native_bench.cpp) when a build holds one, and keeps its
// per-set parse / print figures and arena counters for the report.
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.resolve(__dirname, '..', '..');

function findBinary() {
  const dirs = fs.readdirSync(root).filter((d) => d === 'build' || d.startsWith('build-'));
  const found = dirs.map((d) => path.join(root, d, 'native_bench')).filter((f) => fs.existsSync(f));
  // The most recently built one is the one that matches the sources best.
  found.sort((a, b) => fs.statSync(b).mtimeMs - fs.statSync(a).mtimeMs);
  return found[0];
}

function runNative({ stressDir, quick }) {
  const binary = findBinary();
  if (!binary) return { unavailable: 'no native_bench binary (configure CMake with -DJSX_BUILD_BENCH=ON)' };
  const args = [`--stress-dir=${stressDir}`, '--benchmark_format=json', `--benchmark_min_time=${quick ? '0.05' : '0.5'}`];
  if (quick) args.push('--quick');
  const child = spawnSync(binary, args, { cwd: root, encoding: 'utf8', maxBuffer: 64 << 20 });
  const notes = String(child.stderr || '').trim().split('\n').filter(Boolean);
  if (child.status !== 0) return { binary, notes, unavailable: `native_bench failed: ${notes.pop() || child.error || `exit ${child.status}`}` };
  let parsed;
  try {
    parsed = JSON.parse(child.stdout);
  } catch {
    return { binary, notes, unavailable: `native_bench measured nothing (${notes.find((n) => n.includes('rejected')) || 'no output'})` };
  }
  const rows = (parsed.benchmarks || []).map((b) => {
    const [stage, set] = b.name.split('/');
    return {
      stage,
      set,
      mbPerSecond: b.bytes_per_second / (1024 * 1024),
      msPerPass: b.real_time,
      files: b.files,
      arenaBytesPerByte: b.arena_B_per_B,
      arenaNeedBytesPerByte: b.arena_need_B_per_B,
      arenaMaxMiB: b.arena_max_MiB,
      peakRssMiB: b.peak_rss_MiB,
      failures: b.failures,
    };
  });
  if (!rows.length) return { binary, notes, unavailable: 'native_bench measured nothing' };
  return { binary, notes, context: parsed.context, rows };
}

module.exports = { runNative };

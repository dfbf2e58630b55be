'use strict';
// Text tables for the terminal and the README, and the target checks.

const mb = (bytes) => (bytes / (1024 * 1024)).toFixed(2);

function reference(rows, sourceMap) {
  return rows.find((r) => r.family === 'ours' && r.tool.startsWith('weftline dom') && r.sourceMap === sourceMap && !r.unavailable);
}

/** Our throughput divided by this row's: how many times faster our compiler is. */
function ratio(rows, row) {
  const ours = reference(rows, row.sourceMap);
  if (!ours || row.unavailable) return undefined;
  return ours.mbPerSecond / row.mbPerSecond;
}

function pad(text, width, right) {
  text = String(text);
  return right ? text.padStart(width) : text.padEnd(width);
}

function table(header, lines) {
  const widths = header.map((h, i) => Math.max(h.length, ...lines.map((l) => String(l[i]).length)));
  const fmt = (cells) => cells.map((c, i) => pad(c, widths[i], i > 0 && i < cells.length - 1)).join('  ').trimEnd();
  return [fmt(header), widths.map((w) => '-'.repeat(w)).join('  '), ...lines.map(fmt)].join('\n');
}

const short = (text) => (text.length > 90 ? `${text.slice(0, 87)}...` : text);

function setTable(entry) {
  const head = `${entry.title}: timed on ${entry.acceptedFiles} of ${entry.files} files, ${mb(entry.acceptedBytes)} MB`;
  const lines = entry.rows.map((r) => {
    if (r.unavailable) return [r.tool, '-', '-', '-', '-', '-', `unavailable: ${short(r.unavailable)}`];
    const x = ratio(entry.rows, r);
    const notes = [];
    if (r.rejected.files) notes.push(`rejects ${r.rejected.files} file${r.rejected.files > 1 ? 's' : ''}`);
    const perFile = (r.medianSeconds / entry.acceptedFiles) * 1e6;
    return [r.tool, r.mbPerSecond.toFixed(1), `${r.iqrPercent.toFixed(1)}%`, perFile >= 100 ? perFile.toFixed(0) : perFile.toFixed(1), r.rounds, x === undefined ? '-' : `${x.toFixed(2)}x`, notes.join(', ')];
  });
  let text = `\n${head}\n${table(['compiler', 'MB/s', 'IQR', 'µs/file', 'rounds', 'ours is', 'notes'], lines)}`;
  if (entry.peakRss && entry.peakRss.length) {
    const rss = entry.peakRss.map((p) => [p.tool, p.error ? '-' : p.peakMiB.toFixed(0), p.error ? '-' : p.growthMiB.toFixed(0), p.error ? '-' : rssPerByte(p, entry).toFixed(2), p.error ?? '']);
    text += `\n\npeak RSS, one pass in a fresh process (MiB; growth per input byte)\n${table(['compiler', 'peak', 'growth', 'growth B/B', 'notes'], rss)}`;
  }
  return text;
}

/** The arena's goal on the real-world set, bytes per input byte (parse and DOM transform). */
const kArenaGoal = 4.5;

/** How far one pass over the set raised the peak resident memory, per input byte. */
function rssPerByte(p, entry) {
  return (p.growthMiB * 1048576) / entry.acceptedBytes;
}

function findRow(run, setId, tool) {
  const set = run.sets.find((s) => s.id === setId);
  return set && set.rows.find((r) => r.tool === tool);
}

/** The goals the compiler is held to, each with the measured value or why it could not be measured. */
function targets(run) {
  const out = [];
  const oursMap = 'weftline dom +map';
  const versus = (setId, peer, goal, label, oursName = oursMap) => {
    const ours = findRow(run, setId, oursName);
    const other = findRow(run, setId, peer);
    const item = { goal: `${label}: ours >= ${goal}x ${peer}`, set: setId, wanted: goal };
    if (!ours || !other) return out.push({ ...item, status: 'not measured (set skipped)' });
    if (ours.unavailable || other.unavailable) return out.push({ ...item, status: `not measured (${ours.unavailable ? 'ours' : peer} unavailable)` });
    const value = ours.mbPerSecond / other.mbPerSecond;
    // Rounds run interleaved, so round r of each compiler saw the same machine: the ratio round
    // by round shows how far the noise moves the figure.
    const pairs = Math.min(ours.seconds.length, other.seconds.length);
    const perRound = Array.from({ length: pairs }, (_, r) => other.seconds[r] / ours.seconds[r]).sort((a, b) => a - b);
    const spread = pairs ? ` (round by round ${perRound[0].toFixed(2)}-${perRound[pairs - 1].toFixed(2)}x, median ${perRound[pairs >> 1].toFixed(2)}x)` : '';
    out.push({ ...item, value, perRound, status: `${value >= goal ? 'met' : 'missed'}${spread}` });
  };
  versus('realworld-jsx', 'esbuild +map', 2.0, 'real-world JSX/TSX');
  versus('realworld-jsx', 'oxc-transform +map', 1.2, 'real-world JSX/TSX');
  for (const mode of kModes) versus('realworld-jsx', 'oxc-transform +map', 2.0, `real-world JSX/TSX, ${mode}`, `weftline ${mode} +map`);
  versus('realworld-jsx-sample', 'babel +map', 20, 'JSX/TSX sample');
  // One small component per call, many calls in one process: the fixed cost of a call.
  versus('stress-counter', 'oxc-transform +map', 1.5, 'per call, examples/counter.jsx');
  versus('stress-small', 'oxc-transform +map', 1.5, 'per call, 300-byte component');
  // Linear time, two ways, each comparing like with like: real-world files joined into one 5 MB
  // module against the same corpus one file per call, and the generated 5 MB file against the
  // same generator's output at 100 KB (same content, 50x size). The generated file against the
  // corpus is shown too, but it compares different code: see stress.js.
  const ratioOf = (goal, setId, baseId, { target = true, oursName = oursMap, also } = {}) => {
    const item = { goal, set: setId, wanted: 0.8 };
    const big = findRow(run, setId, oursName);
    const base = findRow(run, baseId, oursName);
    if (!big || !base) return out.push({ ...item, status: 'not measured (set skipped)' });
    if (big.unavailable || base.unavailable) return out.push({ ...item, status: 'not measured (ours unavailable)' });
    const value = big.mbPerSecond / base.mbPerSecond;
    const mid = also && findRow(run, also.set, oursName);
    const beside = mid && !mid.unavailable ? ` (${also.label} ${(mid.mbPerSecond / base.mbPerSecond).toFixed(2)})` : '';
    out.push({ ...item, value, status: `${!target ? 'no target: shows the cost of denser code' : value >= 0.8 ? 'met' : 'missed'}${beside}` });
  };
  ratioOf('linear time: real-world files joined into 5 MB, MB/s within 20% of the corpus', 'stress-realworld', 'realworld-jsx');
  ratioOf('linear time: generated 5 MB file, MB/s within 20% of the same code at 100 KB', 'stress-many', 'stress-many-100k');
  ratioOf('generated 5 MB file against the corpus (different code)', 'stress-many', 'realworld-jsx', { target: false });
  // The same rule for every mode on one ladder of sizes: the joined module's first sixteenth,
  // quarter and whole, each pass compiling as many bytes.
  for (const mode of kModes) {
    ratioOf(`scaling, ${mode}: joined real-world module, MB/s at 16x within 20% of 1x`, 'stress-realworld', 'scale-1x', {
      oursName: `weftline ${mode} +map`,
      also: { set: 'scale-4x', label: '4x at' },
    });
  }
  // Each pathological form against the corpus, per byte, in every mode; the peers' own ratios
  // beside ours show how hard the form is for a compiler in general.
  for (const setId of kPathological) {
    for (const mode of kModes) pathological(run, out, setId, `weftline ${mode} +map`, mode);
  }
  out.push(...poolTargets(run));
  // The tree's real footprint against the goal, which is set on the real-world set; what the
  // chunk sizing reserves on top is shown beside it. The generated 5 MB file is shown too: it
  // has 1.7 times the syntax nodes per byte.
  const nativeRows = (run.native && run.native.rows) || [];
  // The parser's arena (parse alone) is held to the goal; the whole DOM transform, which adds
  // the nodes it builds, is shown beside it.
  const arenaRows = [
    ['realworld-jsx', 'parse', 'parser, real-world JSX/TSX', true],
    ['realworld-jsx', 'transform_map', 'whole DOM transform, real-world JSX/TSX', false],
    ['stress-many', 'transform_map', 'whole DOM transform, generated 5 MB file', false],
  ];
  for (const [setId, stage, label, target] of arenaRows) {
    const row = nativeRows.find((r) => r.stage === stage && r.set === setId);
    const item = { goal: `arena <= ${kArenaGoal} bytes per input byte (${label})`, set: setId, wanted: kArenaGoal, unit: ' B/B' };
    if (!row) {
      out.push({ ...item, status: `not measured (${(run.native && run.native.unavailable) || 'no native figures for this set'})` });
      continue;
    }
    const value = row.arenaNeedBytesPerByte;
    const verdict = !target ? 'no target: shown beside the parser' : value <= kArenaGoal ? 'met' : 'missed';
    out.push({ ...item, value, status: `${verdict} (${row.stage}; ${row.arenaBytesPerByte.toFixed(1)} B/B reserved with the call's chunk sizing)` });
  }
  // The WebAssembly build: its time against the native add-on's on the real-world set (both on
  // one thread, in the same process), and the size a browser downloads.
  {
    const item = { goal: 'WebAssembly build: time on real-world JSX/TSX <= 2x the native add-on', set: 'realworld-jsx', wanted: 2, unit: 'x' };
    const native = findRow(run, 'realworld-jsx', oursMap);
    const wasm = findRow(run, 'realworld-jsx', 'weftline wasm dom +map');
    if (!native || !wasm) out.push({ ...item, status: 'not measured (set skipped)' });
    else if (native.unavailable || wasm.unavailable) out.push({ ...item, status: `not measured (${native.unavailable ? 'native' : 'wasm'} unavailable)` });
    else {
      const value = native.mbPerSecond / wasm.mbPerSecond;
      out.push({ ...item, value, status: value <= 2 ? 'met' : 'missed' });
    }
  }
  {
    const item = { goal: 'WebAssembly module <= 1.5 MB gzip-compressed', wanted: 1.5, unit: ' MB' };
    if (!run.wasm || run.wasm.unavailable) out.push({ ...item, status: `not measured (${run.wasm ? run.wasm.unavailable : 'not built'})` });
    else {
      const value = run.wasm.gzipBytes / 1e6;
      out.push({ ...item, value, status: `${value <= 1.5 ? 'met' : 'missed'} (${(run.wasm.bytes / 1e6).toFixed(2)} MB raw)` });
    }
  }
  // Peak resident memory of one pass over the real-world set in a fresh process, per input
  // byte, beside oxc-transform's: reported, without a target.
  const rssSet = run.sets.find((s) => s.id === 'realworld-jsx');
  const rssOf = (tool) => rssSet && rssSet.peakRss && rssSet.peakRss.find((p) => p.tool === tool && !p.error);
  const oursRss = rssOf(oursMap);
  const oxcRss = rssOf('oxc-transform +map');
  const rssItem = { goal: 'peak RSS growth per input byte, one pass over real-world JSX/TSX (oxc-transform beside)', set: 'realworld-jsx', unit: ' B/B' };
  if (!oursRss) out.push({ ...rssItem, status: 'not measured (run without --no-rss)' });
  else out.push({ ...rssItem, value: rssPerByte(oursRss, rssSet), status: `no target; oxc-transform ${oxcRss ? `${rssPerByte(oxcRss, rssSet).toFixed(2)} B/B` : 'not measured'}` });
  return out;
}

const kModes = ['dom', 'ssr', 'universal'];
const kPathological = ['stress-deep', 'stress-attributes', 'stress-siblings', 'stress-conditionals'];
const kPathologicalShort = {
  'stress-deep': 'deep nesting',
  'stress-attributes': 'long attribute lists',
  'stress-siblings': 'many siblings',
  'stress-conditionals': 'conditional chains',
};

/** Time per byte on a pathological set over time per byte on the corpus: at most 2. */
function pathological(run, out, setId, oursName, mode) {
  const item = { goal: `${kPathologicalShort[setId]}, ${mode}: time per byte <= 2x the corpus's`, set: setId, wanted: 2, unit: 'x' };
  const perByte = (tool) => {
    const form = findRow(run, setId, tool);
    const corpus = findRow(run, 'realworld-jsx', tool);
    if (!form || !corpus || form.unavailable || corpus.unavailable) return form && form.unavailable ? form.unavailable : undefined;
    return corpus.mbPerSecond / form.mbPerSecond;
  };
  const ours = perByte(oursName);
  if (ours === undefined) return out.push({ ...item, status: 'not measured (set skipped)' });
  if (typeof ours === 'string') return out.push({ ...item, status: `missed: ${ours}` });
  const peers = ['oxc-transform +map', 'swc +map', 'esbuild +map']
    .map((p) => [p.replace(' +map', ''), perByte(p)])
    .filter(([, v]) => v !== undefined)
    .map(([p, v]) => `${p} ${typeof v === 'number' ? `${v.toFixed(2)}x` : 'n/a'}`);
  out.push({ ...item, value: ours, status: `${ours <= 2 ? 'met' : 'missed'}${peers.length ? ` (${peers.join(', ')})` : ''}` });
}

/** Ours against oxc-transform with the same number of pool threads. */
function poolTargets(run) {
  const pool = run.pool;
  const out = [];
  for (const threads of [2, 4, 8]) {
    const item = { goal: `worker pool, ${threads} threads: ours >= 2.0x oxc-transform +map (real-world JSX/TSX)`, set: 'realworld-jsx', wanted: 2, unit: 'x' };
    const point = pool && pool.points && pool.points.find((p) => p.threads === threads);
    if (!pool || pool.unavailable || !point) {
      out.push({ ...item, status: `not measured (${pool ? pool.unavailable || 'thread count not run' : 'pool not run'})` });
      continue;
    }
    if (point.unavailable) {
      out.push({ ...item, status: `not measured (${point.unavailable})` });
      continue;
    }
    const verdict = point.value >= 2 ? 'met' : 'missed';
    const meaning = threads > pool.cores ? `not meaningful: ${threads} threads on ${pool.cores} cores; ` : '';
    out.push({ ...item, value: point.value, status: `${meaning}${verdict} (speed-up over 1 thread: ours ${point.ours.speedup.toFixed(2)}x, oxc-transform ${point.oxc.speedup.toFixed(2)}x)` });
  }
  return out;
}

function targetTable(items) {
  const unit = (t) => t.unit ?? (t.wanted === 0.8 ? '' : t.wanted === 8 ? ' B/B' : 'x');
  const lines = items.map((t) => [t.goal, t.value === undefined ? '-' : `${t.value.toFixed(2)}${unit(t)}`, t.status]);
  return `\ntargets (source maps on)\n${table(['goal', 'measured', 'status'], lines)}`;
}

/** The worker-pool rows: MB/s of both compilers per thread count, the ratio, the speed-ups. */
function poolTable(pool) {
  if (!pool || pool.unavailable) return `worker pool: ${pool ? pool.unavailable : 'not run'}`;
  const lines = pool.points.map((p) => {
    if (p.unavailable) return [p.threads, '-', '-', '-', '-', '-', p.unavailable];
    const note = p.threads > pool.cores ? `not meaningful: more threads than the ${pool.cores} cores` : '';
    return [p.threads, p.ours.mbPerSecond.toFixed(1), `${p.ours.speedup.toFixed(2)}x`, p.oxc.mbPerSecond.toFixed(1), `${p.oxc.speedup.toFixed(2)}x`, `${p.value.toFixed(2)}x`, note];
  });
  const head = `worker pool, real-world JSX/TSX with source maps (${pool.files} files, ${mb(pool.bytes)} MB; transformAsync against oxc-transform's transform, UV_THREADPOOL_SIZE=N, ${pool.window} calls in flight, median of ${pool.rounds}; ${pool.cores} cores available of ${pool.machineCores})`;
  return `\n${head}\n${table(['threads', 'ours MB/s', 'speed-up', 'oxc MB/s', 'speed-up', 'ours is', 'notes'], lines)}`;
}

function nativeTable(native) {
  if (!native || native.unavailable) return `native benchmark: ${native ? native.unavailable : 'not run'}`;
  const lines = native.rows.map((r) => [
    `${r.stage}/${r.set}`,
    r.mbPerSecond.toFixed(1),
    r.msPerPass.toFixed(1),
    ((r.msPerPass * 1000) / Math.max(1, r.files)).toFixed(1),
    r.arenaBytesPerByte.toFixed(2),
    r.arenaNeedBytesPerByte.toFixed(2),
    r.arenaMaxMiB.toFixed(1),
    r.peakRssMiB.toFixed(0),
    r.failures ? `${r.failures} failures` : '',
  ]);
  return table(['stage/set', 'MB/s', 'ms/pass', 'µs/file', 'arena reserved B/B', 'arena needed B/B', 'arena max MiB', 'peak RSS MiB', 'notes'], lines);
}

module.exports = { mb, setTable, targets, targetTable, nativeTable, poolTable, ratio };

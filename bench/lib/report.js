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
    if (r.unavailable) return [r.tool, '-', '-', '-', `unavailable: ${short(r.unavailable)}`];
    const x = ratio(entry.rows, r);
    const notes = [];
    if (r.rejected.files) notes.push(`rejects ${r.rejected.files} file${r.rejected.files > 1 ? 's' : ''}`);
    return [r.tool, r.mbPerSecond.toFixed(1), `±${r.spreadPercent.toFixed(1)}%`, x === undefined ? '-' : `${x.toFixed(2)}x`, notes.join(', ')];
  });
  let text = `\n${head}\n${table(['compiler', 'MB/s', 'spread', 'ours is', 'notes'], lines)}`;
  if (entry.peakRss && entry.peakRss.length) {
    const rss = entry.peakRss.map((p) => [p.tool, p.error ? '-' : p.peakMiB.toFixed(0), p.error ? '-' : p.growthMiB.toFixed(0), p.error ?? '']);
    text += `\n\npeak RSS, one pass in a fresh process (MiB)\n${table(['compiler', 'peak', 'growth', 'notes'], rss)}`;
  }
  return text;
}

function findRow(run, setId, tool) {
  const set = run.sets.find((s) => s.id === setId);
  return set && set.rows.find((r) => r.tool === tool);
}

/** The goals the compiler is held to, each with the measured value or why it could not be measured. */
function targets(run) {
  const out = [];
  const oursMap = 'weftline dom +map';
  const versus = (setId, peer, goal, label) => {
    const ours = findRow(run, setId, oursMap);
    const other = findRow(run, setId, peer);
    const item = { goal: `${label}: ours >= ${goal}x ${peer}`, set: setId, wanted: goal };
    if (!ours || !other) return out.push({ ...item, status: 'not measured (set skipped)' });
    if (ours.unavailable || other.unavailable) return out.push({ ...item, status: `not measured (${ours.unavailable ? 'ours' : peer} unavailable)` });
    const value = ours.mbPerSecond / other.mbPerSecond;
    out.push({ ...item, value, status: value >= goal ? 'met' : 'missed' });
  };
  versus('realworld-jsx', 'esbuild +map', 2.0, 'real-world JSX/TSX');
  versus('realworld-jsx', 'oxc-transform +map', 1.2, 'real-world JSX/TSX');
  versus('realworld-jsx-sample', 'babel +map', 20, 'JSX/TSX sample');
  const corpus = findRow(run, 'realworld-jsx', oursMap);
  const big = findRow(run, 'stress-many', oursMap);
  const lin = { goal: 'linear time: 5 MB file MB/s within 20% of the corpus', set: 'stress-many', wanted: 0.8 };
  if (!corpus || !big) out.push({ ...lin, status: 'not measured (set skipped)' });
  else if (corpus.unavailable || big.unavailable) out.push({ ...lin, status: 'not measured (ours unavailable)' });
  else {
    const value = big.mbPerSecond / corpus.mbPerSecond;
    out.push({ ...lin, value, status: value >= 0.8 ? 'met' : 'missed' });
  }
  out.push({ goal: 'arena <= 8 bytes per input byte', wanted: 8, status: 'measured by the native benchmark (bench/native_bench.cpp)' });
  return out;
}

function targetTable(items) {
  const lines = items.map((t) => [t.goal, t.value === undefined ? '-' : `${t.value.toFixed(2)}${t.wanted === 0.8 ? '' : 'x'}`, t.status]);
  return `\ntargets (source maps on)\n${table(['goal', 'measured', 'status'], lines)}`;
}

module.exports = { mb, setTable, targets, targetTable, ratio };

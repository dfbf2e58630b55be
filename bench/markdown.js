#!/usr/bin/env node
// Renders a results file of `npm run bench` as the README's performance section, so the
// published table always comes from one real run: node bench/markdown.js [results.json]
// (default: the newest full run in bench/results/).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { ratio, mb } = require('./lib/report');

function newestResult() {
  const dir = path.join(__dirname, 'results');
  const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => f.endsWith('.json') && !f.includes('quick')) : [];
  if (!files.length) throw new Error('no full run in bench/results/: run npm run bench first');
  return path.join(dir, files.sort().pop());
}

const cell = (text) => String(text).replace(/\|/g, '\\|');
const row = (cells) => `| ${cells.map(cell).join(' | ')} |`;

function setSection(set, skipped) {
  const lines = [`**${set.title}**: ${set.acceptedFiles} of ${set.files} files, ${mb(set.acceptedBytes)} MB`, ''];
  lines.push(row(['compiler', 'MB/s (median)', 'IQR', 'µs/file', 'ours is']), row(['---', '---:', '---:', '---:', '---:']));
  for (const r of set.rows) {
    if (skipped.has(r.tool)) continue;
    if (r.unavailable) {
      lines.push(row([r.tool, 'n/a', '', '', r.unavailable.slice(0, 80)]));
      continue;
    }
    const x = ratio(set.rows, r);
    const perFile = (r.medianSeconds / set.acceptedFiles) * 1e6;
    lines.push(row([r.tool, r.mbPerSecond.toFixed(1), `${r.iqrPercent.toFixed(0)}%`, perFile.toFixed(perFile >= 100 ? 0 : 1), x === undefined ? '' : `${x.toFixed(2)}×`]));
  }
  return lines.join('\n');
}

function render(run) {
  const m = run.machine;
  const v = run.versions;
  const out = [];
  out.push('## Performance', '');
  out.push(
    `Measured with \`npm run bench\` on ${run.date.slice(0, 10)}: ${m.cpu}, ${m.cores} cores, ${m.memoryGiB} GiB, ${m.platform}, Node ${m.node}` +
      (run.git ? `, commit ${run.git.commit.slice(0, 10)}${run.git.dirty ? ' (with local changes)' : ''}` : '') +
      `; load average at start ${m.loadAverage.join(' / ')}.`,
  );
  out.push(
    `Peers: esbuild ${v.esbuild}, @swc/core ${v.swc}, oxc-transform ${v.oxc}, @babel/core ${v.babel} (with @babel/preset-typescript and @babel/plugin-transform-react-jsx). ` +
      'All run in one Node.js process on the same files, warm, each file one synchronous call; the figure is the median of the timed rounds, ' +
      'IQR the interquartile range of the round times relative to the median (min, max and every round are in the JSON). "ours is" divides our throughput by the row\'s, at the same source-map setting.',
  );
  out.push('');
  // Compilers that could not run at all are named once instead of in every table.
  const skipped = new Set(run.unavailable.map((u) => u.tool));
  for (const u of run.unavailable) out.push(`- not measured: ${u.tool}: ${u.reason}`);
  if (run.unavailable.length) out.push('');
  for (const set of run.sets) out.push(setSection(set, skipped), '');
  if (run.native && run.native.rows) {
    out.push('**Native, without the Node boundary** (`native_bench`; arena "needed" is the smallest single chunk that holds the call)', '');
    out.push(row(['stage/set', 'MB/s', 'µs/file', 'arena needed B/B', 'arena reserved B/B']), row(['---', '---:', '---:', '---:', '---:']));
    for (const r of run.native.rows) {
      out.push(row([`${r.stage}/${r.set}`, r.mbPerSecond.toFixed(1), ((r.msPerPass * 1000) / Math.max(1, r.files)).toFixed(1), r.arenaNeedBytesPerByte === undefined ? '' : r.arenaNeedBytesPerByte.toFixed(2), r.arenaBytesPerByte.toFixed(2)]));
    }
    out.push('');
  }
  if (run.pool && !run.pool.unavailable) {
    const p = run.pool;
    out.push(
      `**Worker pool**: the real-world JSX/TSX set (${p.files} files, ${mb(p.bytes)} MB) with source maps through \`transformAsync\` and oxc-transform's asynchronous \`transform\`, ` +
        `both on libuv's pool of N threads (a child process with UV_THREADPOOL_SIZE=N), ${p.window} calls in flight, median of ${p.rounds} rounds; ` +
        `${p.cores} cores available to the run${p.cores !== p.machineCores ? ` (of ${p.machineCores})` : ''}, the main thread one more thread.`,
      '',
    );
    out.push(row(['threads', 'ours MB/s', 'speed-up', 'oxc-transform MB/s', 'speed-up', 'ours is', '']), row(['---:', '---:', '---:', '---:', '---:', '---:', '---']));
    for (const q of p.points) {
      if (q.unavailable) out.push(row([q.threads, 'n/a', '', '', '', '', q.unavailable]));
      else out.push(row([q.threads, q.ours.mbPerSecond.toFixed(1), `${q.ours.speedup.toFixed(2)}×`, q.oxc.mbPerSecond.toFixed(1), `${q.oxc.speedup.toFixed(2)}×`, `${q.value.toFixed(2)}×`, q.threads > p.cores ? 'not meaningful: more threads than cores' : '']));
    }
    out.push('');
  }
  out.push('**Targets** (source maps on)', '');
  out.push(row(['goal', 'measured', 'status']), row(['---', '---:', '---']));
  for (const t of run.targets) out.push(row([t.goal, t.value === undefined ? '' : t.value.toFixed(2), t.status]));
  out.push('');
  return out.join('\n');
}

const file = process.argv[2] ? path.resolve(process.argv[2]) : newestResult();
process.stdout.write(render(JSON.parse(fs.readFileSync(file, 'utf8'))));

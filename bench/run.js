#!/usr/bin/env node
// `npm run bench`: our transform against the JSX/TypeScript transformers users already know, in
// one process, on the same files, warm, over several rounds. Prints throughput (median MB/s and
// spread) with ratios to our compiler and writes the whole run as JSON to bench/results/.
//
//   node bench/run.js [--quick] [--rounds=N] [--sets=id,id] [--tools=substr,substr] [--no-rss]
//                     [--no-native] [--no-pool] [--out=file.json]
//
// The native parse/print benchmark runs too when a build directory holds native_bench; the
// worker-pool rows (set id `pool`) run unless --no-pool or a --sets list without `pool`.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const v8 = require('node:v8');
const vm = require('node:vm');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');

const { loadInputs } = require('./lib/inputs');
const { allTools } = require('./lib/tools');
const { summarize } = require('./lib/stats');
const report = require('./lib/report');
const { measurePeakRss } = require('./lib/rss');
const { runNative } = require('./lib/native');
const { findCrashes } = require('./lib/crash');
const { runPool } = require('./lib/pool');

const root = path.resolve(__dirname, '..');

function parseArgs(argv) {
  const args = { quick: false, rounds: undefined, sets: undefined, tools: undefined, rss: true, native: true, pool: true, out: undefined };
  for (const arg of argv) {
    if (arg === '--quick') args.quick = true;
    else if (arg === '--no-rss') args.rss = false;
    else if (arg === '--no-native') args.native = false;
    else if (arg === '--no-pool') args.pool = false;
    else if (arg.startsWith('--rounds=')) args.rounds = Math.max(1, Number(arg.slice(9)) | 0);
    else if (arg.startsWith('--sets=')) args.sets = arg.slice(7).split(',').filter(Boolean);
    else if (arg.startsWith('--tools=')) args.tools = arg.slice(8).split(',').filter(Boolean);
    else if (arg.startsWith('--out=')) args.out = path.resolve(arg.slice(6));
    else if (arg === '--help' || arg === '-h') {
      console.log(fs.readFileSync(__filename, 'utf8').split('\n').slice(1, 8).join('\n').replace(/^\/\/ ?/gm, ''));
      process.exit(0);
    } else {
      console.error(`unknown argument ${arg} (see --help)`);
      process.exit(2);
    }
  }
  return args;
}

// A collection between measurements keeps one compiler's garbage from being charged to the next.
v8.setFlagsFromString('--expose-gc');
const gc = vm.runInNewContext('gc');
// After the collection, V8 goes on freeing the heap on its own threads for a while: after a
// Babel pass the next pass, whoever's, ran at up to half speed, and since the round order
// rotates, the same compiler always came after Babel. A short pause lets that work finish.
const kSettleMs = 200;
const pause = new Int32Array(new SharedArrayBuffer(4));

function timePass(tool, files) {
  gc();
  Atomics.wait(pause, 0, 0, kSettleMs);
  const start = process.hrtime.bigint();
  for (const f of files) tool.run(f.file, f.code);
  return Number(process.hrtime.bigint() - start) / 1e9;
}

/**
 * One untimed pass per compiler that also finds the files it rejects. A compiler that rejects
 * most of a set is reported as failing there; otherwise every compiler is timed on the files all
 * of them accept, so the ratios compare equal work.
 */
function checkPass(set, tools) {
  const verdicts = new Map();
  for (const tool of tools) {
    const rejected = [];
    let outBytes = 0;
    let mapBytes = 0;
    const start = process.hrtime.bigint();
    for (const f of set.files) {
      try {
        const r = tool.run(f.file, f.code);
        outBytes += r && typeof r.code === 'string' ? r.code.length : 0;
        if (r && r.map) mapBytes += typeof r.map === 'string' ? r.map.length : 0;
      } catch (err) {
        rejected.push({ file: path.relative(set.base ?? root, f.file), bytes: f.bytes, message: String(err && err.message).split('\n')[0].slice(0, 300) });
      }
    }
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    const rejectedBytes = rejected.reduce((n, r) => n + r.bytes, 0);
    const failing = set.bytes > 0 && rejectedBytes > set.bytes / 2;
    verdicts.set(tool, { rejected, rejectedBytes, failing, outBytes, mapBytes, seconds });
  }
  const excluded = new Set();
  for (const [, v] of verdicts) if (!v.failing) for (const r of v.rejected) excluded.add(r.file);
  const accepted = set.files.filter((f) => !excluded.has(path.relative(set.base ?? root, f.file)));
  return { verdicts, accepted };
}

function gitDescribe() {
  try {
    const commit = execFileSync('git', ['rev-parse', 'HEAD'], { cwd: root, encoding: 'utf8' }).trim();
    const dirty = execFileSync('git', ['status', '--porcelain', '--untracked-files=no'], { cwd: root, encoding: 'utf8' }).trim() !== '';
    return { commit, dirty };
  } catch {
    return undefined;
  }
}

function machine() {
  const cpus = os.cpus();
  return {
    cpu: cpus[0] ? cpus[0].model : 'unknown',
    cores: cpus.length,
    memoryGiB: Math.round(os.totalmem() / 2 ** 30),
    platform: `${os.platform()} ${os.release()} ${os.arch()}`,
    loadAverage: os.loadavg().map((x) => Number(x.toFixed(2))),
    node: process.version,
  };
}

/** The WebAssembly module's size as shipped and as served compressed (gzip, best level). */
function wasmSize() {
  const file = path.join(root, 'packages', 'wasm', 'jsx_compiler.wasm');
  if (!fs.existsSync(file)) return { unavailable: 'not built (npm run build:wasm)' };
  const bytes = fs.readFileSync(file);
  return { bytes: bytes.length, gzipBytes: zlib.gzipSync(bytes, { level: 9 }).length };
}

function main() {
  const args = parseArgs(process.argv.slice(2));
  const rounds = args.rounds ?? (args.quick ? 3 : 7);
  const warmups = args.quick ? 0 : 1; // in addition to the checking pass
  const budget = args.quick ? 3 : 20; // seconds of timed passes per compiler and set
  const started = new Date();
  let tools = allTools();
  if (args.tools) tools = tools.filter((t) => t.family === 'ours' || args.tools.some((x) => t.name.includes(x)));
  // The module joined from real-world files keeps only pieces that every compiler of this run
  // accepts (the sample-only ones excepted), so no compiler fails the whole module on one piece.
  const full = tools.filter((t) => !t.unavailable && !t.sampleOnly);
  const accepts = (piece) =>
    full.every((t) => {
      try {
        t.run('module.tsx', piece);
        return true;
      } catch {
        return false;
      }
    });
  const { sets: allSets, notes, tmp, corpusDir } = loadInputs({ quick: args.quick, accepts });
  const sets = args.sets ? allSets.filter((s) => args.sets.includes(s.id)) : allSets;
  for (const s of sets) if (s.id.startsWith('realworld')) s.base = corpusDir;

  const run = {
    date: started.toISOString(),
    quick: args.quick,
    rounds,
    warmups: warmups + 1,
    machine: machine(),
    git: gitDescribe(),
    versions: Object.fromEntries([...new Map(tools.map((t) => [t.family, t.version]))]),
    notes,
    unavailable: tools.filter((t) => t.unavailable).map((t) => ({ tool: t.name, reason: t.unavailable })),
    sets: [],
  };
  for (const n of notes) console.log(`note: ${n}`);
  for (const u of run.unavailable) console.log(`unavailable: ${u.tool}: ${u.reason}`);

  const acceptedBy = new Map();
  for (const set of sets) {
    // Sets that only serve targets taken with source maps time only the rows with maps.
    const inSet = (t) => (!t.sampleOnly || set.sample) && (!set.mapsOnly || t.sourceMap);
    let candidates = tools.filter((t) => !t.unavailable && inSet(t));
    const setStart = Date.now();
    process.stdout.write(`\n${set.title}: ${set.files.length} files, ${report.mb(set.bytes)} MB; checking...`);
    const crashed = set.pathological ? findCrashes(set.files[0].file, candidates) : new Map();
    candidates = candidates.filter((t) => !crashed.has(t.name));
    const { verdicts, accepted } = checkPass(set, candidates);
    acceptedBy.set(set.id, accepted);
    const acceptedBytes = accepted.reduce((n, f) => n + f.bytes, 0);
    const timed = candidates.filter((t) => !verdicts.get(t).failing);
    // Slow compilers get fewer rounds (never under three) so a full run stays within minutes;
    // the checking pass already warmed them up. Short passes get three times the rounds: a pass
    // of one big file is a single call, and one burst of load on this shared machine moves it
    // whole, where a pass of many files averages the burst out.
    const plan = new Map(
      timed.map((t) => {
        const pass = verdicts.get(t).seconds;
        // A quick run keeps the scaling and pathological sets to the plain rounds.
        const most = pass < 0.5 && !(args.quick && set.mapsOnly) ? rounds * 3 : rounds;
        const n = Math.max(Math.min(3, rounds), Math.min(most, Math.floor(budget / Math.max(pass, 1e-3))));
        return [t, { rounds: n, warm: pass < 1 ? warmups : 0 }];
      }),
    );
    const planned = Math.max(0, ...[...plan.values()].map((p) => p.rounds));
    const times = new Map(timed.map((t) => [t, []]));
    for (const t of timed) for (let w = 0; w < plan.get(t).warm; w++) timePass(t, accepted);
    for (let r = 0; r < planned; r++) {
      process.stdout.write(` ${r + 1}`);
      // Rotate the order so drift (heat, other load) spreads over all compilers alike.
      for (let i = 0; i < timed.length; i++) {
        const t = timed[(i + r) % timed.length];
        if (times.get(t).length < plan.get(t).rounds) times.get(t).push(timePass(t, accepted));
      }
    }
    process.stdout.write('\n');
    const rows = tools
      .filter(inSet)
      .map((t) => {
        const row = { tool: t.name, family: t.family, sourceMap: t.sourceMap };
        if (t.unavailable) return { ...row, unavailable: t.unavailable };
        if (crashed.has(t.name)) return { ...row, unavailable: crashed.get(t.name), crashed: true };
        const v = verdicts.get(t);
        const rejected = { files: v.rejected.length, bytes: v.rejectedBytes, examples: v.rejected.slice(0, 5) };
        if (v.failing) return { ...row, unavailable: `rejects ${v.rejected.length} of ${set.files.length} files (${v.rejected[0].message})`, rejected };
        return { ...row, ...summarize(times.get(t), acceptedBytes), outBytes: v.outBytes, mapBytes: v.mapBytes, rejected };
      });
    const entry = {
      id: set.id,
      title: set.title,
      files: set.files.length,
      bytes: set.bytes,
      acceptedFiles: accepted.length,
      acceptedBytes,
      rows,
    };
    if (args.rss && !set.perCall && !set.noRss) entry.peakRss = measurePeakRss(set, accepted, timed);
    entry.elapsedSeconds = (Date.now() - setStart) / 1000;
    run.sets.push(entry);
    console.log(report.setTable(entry));
  }

  if (args.pool && (!args.sets || args.sets.includes('pool'))) {
    const corpus = allSets.find((s) => s.id === 'realworld-jsx');
    if (!corpus) run.pool = { unavailable: 'no real-world corpus' };
    else {
      process.stdout.write(`\nworker pool, ${corpus.id} (${acceptedBy.has(corpus.id) ? 'the files every compiler accepted' : 'all files'}), threads:`);
      run.pool = runPool({ files: acceptedBy.get(corpus.id) ?? corpus.files, rounds: args.quick ? 3 : rounds });
      process.stdout.write('\n');
      console.log(report.poolTable(run.pool));
    }
  }

  if (args.native) {
    process.stdout.write('\nnative benchmark (parse / print without the Node boundary)...\n');
    run.native = runNative({ stressDir: tmp, quick: args.quick });
    console.log(report.nativeTable(run.native));
  }

  run.wasm = wasmSize();
  if (!run.wasm.unavailable) console.log(`\nWebAssembly module: ${run.wasm.bytes} bytes, ${run.wasm.gzipBytes} gzip-compressed`);
  run.targets = report.targets(run);
  console.log(report.targetTable(run.targets));
  run.finished = new Date().toISOString();

  const outFile = args.out ?? path.join(__dirname, 'results', `${started.toISOString().replace(/[:.]/g, '-').replace(/-\d+Z$/, 'Z')}${args.quick ? '-quick' : ''}.json`);
  fs.mkdirSync(path.dirname(outFile), { recursive: true });
  fs.writeFileSync(outFile, JSON.stringify(run, null, 2) + '\n');
  console.log(`\nwritten ${path.relative(process.cwd(), outFile)}`);
  fs.rmSync(tmp, { recursive: true, force: true });
}

main();

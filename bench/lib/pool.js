'use strict';
// The worker-pool rows: the real-world JSX/TSX set compiled through the asynchronous APIs, ours
// (`transformAsync`) and oxc-transform's (`transform`), each given the same number of threads.
//
// Both are Node-API async work, queued on libuv's thread pool; so each thread count runs in a
// child process started with UV_THREADPOOL_SIZE=N, and both compilers share that child and that
// pool, their rounds taken by turns as in the main run. This is how a bundler sees the two APIs:
// the compile on the pool, the arguments read and the result object built on the main thread
// (which is one more thread, and the limit once the pool outruns it). Worker threads each calling
// the synchronous API would measure something else (an isolate per thread, no main thread in the
// way) and would need both add-ons to load in workers; neither tool ships that as its parallel
// API. A pass keeps 4 x N calls in flight (a bounded window, so a thread that finishes finds the
// next call already queued instead of waiting on the main thread) until every file is done.
// N = 1 is measured the same way, and the speed-up of N threads is over that.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { summarize } = require('./stats');

const root = path.resolve(__dirname, '..', '..');
const poolThreads = [1, 2, 4, 8];
const kWindowPerThread = 4;
const kSettleMs = 200;

function runPool({ files, rounds }) {
  // The cores this process may run on (taskset counts), which is what the pool can use.
  const cores = typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length;
  const bytes = files.reduce((n, f) => n + f.bytes, 0);
  const result = { cores, machineCores: os.cpus().length, files: files.length, bytes, rounds, window: `${kWindowPerThread} × N`, points: [] };
  if (!files.length) return { ...result, unavailable: 'no real-world files' };
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsx-bench-pool-'));
  const list = path.join(dir, 'files.json');
  fs.writeFileSync(list, JSON.stringify(files.map((f) => f.file)));
  try {
    for (const threads of poolThreads) {
      process.stdout.write(` ${threads}`);
      const child = spawnSync(process.execPath, ['--expose-gc', __filename, list, String(rounds), String(threads * kWindowPerThread)], {
        env: { ...process.env, UV_THREADPOOL_SIZE: String(threads) },
        encoding: 'utf8',
        maxBuffer: 16 << 20,
      });
      let parsed;
      try {
        parsed = JSON.parse(child.stdout);
      } catch {
        const why = String(child.stderr).trim().split('\n').pop() || (child.signal ? `signal ${child.signal}` : `exit status ${child.status}`);
        result.points.push({ threads, unavailable: `pool child failed: ${why}` });
        continue;
      }
      if (parsed.unavailable) {
        result.points.push({ threads, unavailable: parsed.unavailable });
        continue;
      }
      result.points.push({ threads, ours: summarize(parsed.ours, bytes), oxc: summarize(parsed.oxc, bytes) });
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const one = result.points.find((p) => p.threads === 1 && !p.unavailable);
  for (const p of result.points) {
    if (p.unavailable) continue;
    p.value = p.ours.mbPerSecond / p.oxc.mbPerSecond;
    p.ours.speedup = one ? p.ours.mbPerSecond / one.ours.mbPerSecond : NaN;
    p.oxc.speedup = one ? p.oxc.mbPerSecond / one.oxc.mbPerSecond : NaN;
  }
  return result;
}

/** One pass: every file once, at most `window` calls in flight. */
async function pass(compile, files, window) {
  let next = 0;
  const lane = async () => {
    while (next < files.length) {
      const f = files[next++];
      await compile(f);
    }
  };
  const start = process.hrtime.bigint();
  await Promise.all(Array.from({ length: Math.min(window, files.length) }, lane));
  return Number(process.hrtime.bigint() - start) / 1e9;
}

async function child(listFile, rounds, window) {
  const files = JSON.parse(fs.readFileSync(listFile, 'utf8')).map((file) => ({ file, name: path.basename(file), code: fs.readFileSync(file, 'utf8') }));
  const ours = require(root);
  let oxc;
  try {
    oxc = require('oxc-transform');
  } catch (err) {
    return { unavailable: `cannot load oxc-transform: ${err.message.split('\n')[0]}` };
  }
  if (typeof ours.transformAsync !== 'function') return { unavailable: 'the add-on exports no transformAsync' };
  if (typeof oxc.transform !== 'function') return { unavailable: 'oxc-transform exports no asynchronous transform' };
  // Options built once per file, as in the synchronous rows.
  const oursOptions = new Map(files.map((f) => [f, { moduleName: 'r', filename: f.name, generate: 'dom', sourceMap: true }]));
  const oxcOptions = { sourcemap: true, jsx: { runtime: 'automatic' } };
  const tools = {
    ours: (f) => ours.transformAsync(f.code, oursOptions.get(f)),
    oxc: async (f) => {
      const r = await oxc.transform(f.name, f.code, oxcOptions);
      if (r.errors.length) throw new Error(`${f.name}: ${r.errors[0].message}`);
      return r;
    },
  };
  const names = Object.keys(tools);
  const pause = new Int32Array(new SharedArrayBuffer(4));
  const timed = async (name) => {
    global.gc();
    Atomics.wait(pause, 0, 0, kSettleMs);
    return pass(tools[name], files, window);
  };
  for (const name of names) await timed(name); // warm-up
  const times = Object.fromEntries(names.map((n) => [n, []]));
  for (let r = 0; r < rounds; r++) {
    for (let i = 0; i < names.length; i++) {
      const name = names[(i + r) % names.length];
      times[name].push(await timed(name));
    }
  }
  return times;
}

module.exports = { runPool, poolThreads };

if (require.main === module) {
  const [listFile, rounds, window] = process.argv.slice(2);
  child(listFile, Number(rounds), Number(window)).then(
    (out) => process.stdout.write(JSON.stringify(out)),
    (err) => {
      console.error(String(err && err.message).split('\n')[0]);
      process.exit(1);
    },
  );
}

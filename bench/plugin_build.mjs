#!/usr/bin/env node
// A Vite and a Rollup build of a generated app through the package's plugin, with the plugin
// compiling on the thread pool (transformAsync, its default) and on the main thread (transform
// in its place), rounds alternating. Prints the median build time of each.
//
//   node bench/plugin_build.mjs [--modules=N] [--rounds=N] [--hosts=vite,rollup]
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const require = createRequire(import.meta.url);
const compiler = require('../index.js');

const arg = (name, fallback) => {
  const found = process.argv.find((a) => a.startsWith(`--${name}=`));
  return found ? found.slice(name.length + 3) : fallback;
};
const modules = Number(arg('modules', 2000));
const rounds = Number(arg('rounds', 5));
const hosts = arg('hosts', 'vite,rollup').split(',');

/** N modules of two components each, importing components of earlier modules, and an entry. */
function writeApp(dir, n) {
  fs.mkdirSync(path.join(dir, 'src'), { recursive: true });
  let entry = '';
  for (let i = 0; i < n; i++) {
    const a = i ? (i * 7 + 1) % i : 0;
    const b = i ? (i * 13 + 5) % i : 0;
    const imports = i ? `import { Card${a} } from "./c${a}.jsx";\nimport { List${b} } from "./c${b}.jsx";\n` : '';
    const card = i ? `<Card${a} title={props.title} items={items()} />` : '<span>leaf</span>';
    const list = i ? `<List${b} rows={rows()} onPick={(r) => setPicked(r.id)} />` : '<i>none</i>';
    fs.writeFileSync(path.join(dir, 'src', `c${i}.jsx`), `import { createSignal, createMemo, For, Show } from "my-runtime";
${imports}
export function Card${i}(props) {
  const [count, setCount] = createSignal(${i % 17});
  const [picked, setPicked] = createSignal(null);
  const items = createMemo(() => (props.items || []).filter((x) => x.id % ${(i % 5) + 2} === 0));
  const rows = () => items().map((x) => ({ id: x.id, label: x.label + " #${i}" }));
  return (
    <section class="card card-${i}" id={\`card-\${props.title}-${i}\`} data-index="${i}">
      <header style={{ color: count() > 3 ? "red" : "blue", "font-size": "${10 + (i % 9)}px" }}>
        <h2 title={props.title}>{props.title} #{count()}</h2>
        <button type="button" onClick={() => setCount(count() + 1)} disabled={count() > 10}>Increment</button>
      </header>
      <Show when={picked() !== null} fallback={<p class="hint">Pick a row</p>}>
        <p class="picked">Picked {picked()}</p>
      </Show>
      ${card}
      ${list}
    </section>
  );
}

export function List${i}(props) {
  return (
    <ul classList={{ active: props.rows.length > 0, empty: props.rows.length === 0 }}>
      <For each={props.rows}>
        {(row) => (
          <li onClick={() => props.onPick(row)}>
            {row.label}: <b>{row.id * 2}</b>
          </li>
        )}
      </For>
    </ul>
  );
}
`);
    entry += `export { Card${i}, List${i} } from "./c${i}.jsx";\n`;
  }
  fs.writeFileSync(path.join(dir, 'src', 'index.js'), entry);
}

const builds = {
  async vite(dir) {
    const { build } = await import('vite');
    const { default: jsx } = await import('../plugins/vite.mjs');
    await build({
      root: dir,
      configFile: false,
      logLevel: 'silent',
      plugins: [jsx({ moduleName: 'my-runtime' })],
      build: { write: false, sourcemap: true, minify: false, rolldownOptions: { external: ['my-runtime'], input: path.join(dir, 'src', 'index.js') } },
    });
  },
  async rollup(dir) {
    const { rollup } = await import('rollup');
    const { default: jsx } = await import('../plugins/rollup.mjs');
    const bundle = await rollup({ input: path.join(dir, 'src', 'index.js'), external: ['my-runtime'], plugins: [jsx({ moduleName: 'my-runtime' })], onwarn() {} });
    await bundle.generate({ format: 'es', sourcemap: true });
  },
};

const pooled = compiler.transformAsync;
// The main-thread variant: the same handler, the compilation done before its promise exists.
const onMainThread = (code, options) => {
  try {
    return Promise.resolve(compiler.transform(code, options));
  } catch (err) {
    return Promise.reject(err);
  }
};

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jsx-plugin-build-'));
writeApp(dir, modules);
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
try {
  for (const host of hosts) {
    const times = { pool: [], main: [] };
    await builds[host](dir); // warm-up
    for (let r = 0; r < rounds; r++) {
      for (const variant of r % 2 ? ['main', 'pool'] : ['pool', 'main']) {
        compiler.transformAsync = variant === 'pool' ? pooled : onMainThread;
        const start = performance.now();
        await builds[host](dir);
        times[variant].push(performance.now() - start);
      }
    }
    compiler.transformAsync = pooled;
    const pool = median(times.pool);
    const main = median(times.main);
    console.log(`${host}, ${modules} modules: thread pool ${pool.toFixed(0)} ms, main thread ${main.toFixed(0)} ms (median of ${rounds}; the pool takes ${(pool / main).toFixed(2)} of the time)`);
  }
} finally {
  fs.rmSync(dir, { recursive: true, force: true });
}

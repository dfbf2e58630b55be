'use strict';
// Determinism: the same input and options give byte-identical output, maps and errors across
// calls, across worker threads running at the same time, and across processes.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { spawnSync } = require('node:child_process');
const { Worker } = require('node:worker_threads');

const addonPath = path.resolve(__dirname, '..', '..', '..');

const sources = [
  `import { createSignal } from "r";
   export function Counter(props: { start: number }) {
     const [n, setN] = createSignal(props.start);
     return <button class="btn" classList={{ on: n() > 0 }} onClick={() => setN(n() + 1)} aria-label={\`n \${n()}\`}>
       {n()} <b>clicks</b> {n() > 3 ? <i>many</i> : "few"}
     </button>;
   }`,
  `export const List = (p) => <ul ref={p.ref} {...p.rest}>
     <For each={p.items}>{(item) => <li style={{ color: item.c, "font-size": "2px" }} innerHTML={item.h} />}</For>
     <svg viewBox="0 0 1 1"><rect x={p.x} /></svg>
     <my-element prop:value={p.v} on:custom={p.f} attr:data-x="1" />
   </ul>;`,
  `const a = <div>{/* comment */}<>{x}<A.B c="d" {...e} /></></div>;
   class C { render() { return <span id={this.id} onInput={[this.h, 1]} />; } }`,
  'export const broken = <div><span></div>;',
];

const optionSets = [
  { filename: 'App.tsx' },
  { filename: 'App.tsx', sourceMap: true, hydratable: true },
  { filename: 'App.jsx', generate: 'ssr', hydratable: true, sourceMap: true },
  { filename: 'App.jsx', generate: 'universal' },
  { filename: 'App.jsx', generate: 'dynamic', renderers: [{ name: 'dom', moduleName: 'r/web', elements: ['div', 'span', 'ul', 'li'] }] },
  { filename: 'App.jsx', delegateEvents: false, omitQuotes: false, omitLastClosingTag: false, wrapConditionals: false },
];

// Every (source, options) pair's outcome, as one JSON-serialisable list. Runs in workers and
// child processes too, so it depends on its arguments only.
function compileAll(addonPath, sources, optionSets) {
  const { transform } = require(addonPath);
  const outcomes = [];
  for (const source of sources) {
    for (const options of optionSets) {
      try {
        const out = transform(source, { moduleName: 'r', ...options });
        outcomes.push({ code: out.code, map: out.map ?? null });
      } catch (err) {
        outcomes.push({ error: String(err && err.message), status: err && err.code });
      }
    }
  }
  return outcomes;
}

const expected = compileAll(addonPath, sources, optionSets);

test('repeated calls give identical output', () => {
  for (let run = 0; run < 5; ++run) assert.deepStrictEqual(compileAll(addonPath, sources, optionSets), expected);
});

test('worker threads compiling at the same time give identical output', async () => {
  const body = `
    const { parentPort, workerData } = require('node:worker_threads');
    ${compileAll.toString()}
    const results = [];
    for (let i = 0; i < workerData.rounds; ++i) results.push(compileAll(workerData.addonPath, workerData.sources, workerData.optionSets));
    parentPort.postMessage(results);
  `;
  const workers = Array.from({ length: 4 }, () => new Worker(body, {
    eval: true,
    workerData: { addonPath, sources, optionSets, rounds: 20 },
  }));
  const pending = Promise.all(workers.map((w) => new Promise((resolve, reject) => {
    w.once('message', resolve);
    w.once('error', reject);
  })));
  // The main thread compiles at the same time.
  for (let run = 0; run < 10; ++run) assert.deepStrictEqual(compileAll(addonPath, sources, optionSets), expected);
  const answers = await pending;
  for (const rounds of answers) for (const outcome of rounds) assert.deepStrictEqual(outcome, expected);
});

test('another process gives identical output', () => {
  const script = `${compileAll.toString()}
    process.stdout.write(JSON.stringify(compileAll(${JSON.stringify(addonPath)}, ${JSON.stringify(sources)}, ${JSON.stringify(optionSets)})));`;
  const child = spawnSync(process.execPath, ['-e', script], { encoding: 'utf8', maxBuffer: 64 << 20 });
  assert.strictEqual(child.status, 0, child.stderr);
  assert.deepStrictEqual(JSON.parse(child.stdout), expected);
});

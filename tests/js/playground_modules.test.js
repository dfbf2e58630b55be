'use strict';
// The playground's page-independent parts, on real compiler output: mapping decoding against a
// reference decoder, the input span of an output token, error ranges and code frames, and the
// URL state round trip.
const test = require('node:test');
const assert = require('node:assert/strict');
const { decodedMappings } = require('@jridgewell/trace-mapping');
const { TraceMap } = require('@jridgewell/trace-mapping');
const { transform, needsPrinter } = require('./helpers');

const load = (name) => import(`../../playground/${name}`);

const app = `import { createSignal } from "r";
export function App(props) {
  const [count, setCount] = createSignal(0);
  return <div class="app" onClick={() => setCount(count() + 1)}>
    <h1 title={props.title}>Count {count()}</h1>
  </div>;
}
`;

test('mappings decode as the reference decoder reads them, and a token maps back to its input span', { skip: needsPrinter }, async () => {
  const { decodeMappings, spanAt } = await load('sourcemap.mjs');
  const { code, map } = transform(app, { moduleName: 'r', filename: 'App.jsx', sourceMap: true });
  const lines = decodeMappings(JSON.parse(map).mappings);
  const reference = decodedMappings(new TraceMap(map)).map((segs) => segs.filter((s) => s.length >= 4).map((s) => [s[0], s[2], s[3]]));
  assert.deepEqual(lines, reference);

  const outLines = code.split('\n');
  const inLines = app.split('\n');
  for (const token of ['props.title', 'setCount', 'createSignal']) {
    const line = outLines.findIndex((l) => l.includes(token));
    assert.ok(line >= 0, `the output holds ${token}`);
    const span = spanAt(lines, line, outLines[line].indexOf(token));
    assert.ok(span, `${token} maps somewhere`);
    const [srcLine, from] = span.input;
    assert.ok(inLines[srcLine].slice(from).startsWith(token.split('.')[0]), `${token} maps to ${JSON.stringify(inLines[srcLine].slice(from, from + 20))}`);
  }
  assert.equal(spanAt(lines, outLines.length + 5, 0), null);
});

test('errors: the underlined range and the code frame', async () => {
  const { errorRange, codeFrame, offsetOf } = await load('frame.mjs');
  const code = 'const a = 1;\nconst b = <div>{a}</span>;\n';
  // [loc, underlined text]
  const cases = [
    [{ line: 2, column: 20 }, 'span'],
    [{ line: 2, column: 25 }, ';'],
    [{ line: 1, column: 12 }, ';'],
    [{ line: 3, column: 0 }, ';'],
    [{ line: 9, column: 3 }, ';'],
    [{ line: 2, column: 0 }, 'const'],
  ];
  for (const [loc, text] of cases) {
    const [from, to] = errorRange(code, loc);
    assert.equal(code.slice(from, to), text, JSON.stringify(loc));
  }
  assert.equal(offsetOf(code, { line: 1, column: 99 }), 12);
  assert.equal(codeFrame(code, { line: 2, column: 20 }), ['  1 | const a = 1;', '> 2 | const b = <div>{a}</span>;', '    |                     ^', '  3 | '].join('\n'));
});

test('the URL fragment keeps the state, and a damaged one falls back to the defaults', async () => {
  const { readState, writeState, DEFAULT_STATE, optionsOf } = await load('state.mjs');
  const state = { ...DEFAULT_STATE, code: 'const é = <p>ünïcode 😀</p>;', generate: 'ssr', typescript: true, hydratable: true };
  assert.deepEqual(readState(writeState(state)), state);
  assert.deepEqual(readState('#not-base64-json'), DEFAULT_STATE);
  assert.deepEqual(readState(writeState({ ...state, generate: 'nope', dev: 'yes' })), { ...state, generate: 'dom' });
  assert.equal(optionsOf(state).filename, 'input.tsx');
});

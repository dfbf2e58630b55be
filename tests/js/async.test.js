'use strict';
// transformAsync: the same compilation on the host's thread pool, answered with a promise. Its
// outcomes must equal transform's, one call or many at once, and every failure must reject.
const test = require('node:test');
const assert = require('node:assert/strict');
const { transform, thrown, exampleModules } = require('./helpers');
const { transformAsync } = require('../..');

/** What a sync call gives, as plain data. */
function syncOutcome(code, options) {
  try {
    const r = transform(code, options);
    return { code: r.code, map: r.map, hasMap: 'map' in r };
  } catch (err) {
    return { error: err, message: err.message, status: err.code, loc: err.loc };
  }
}

async function asyncOutcome(code, options) {
  const promise = transformAsync(code, options);
  assert.ok(promise instanceof Promise);
  try {
    const r = await promise;
    return { code: r.code, map: r.map, hasMap: 'map' in r };
  } catch (err) {
    return { error: err, message: err.message, status: err.code, loc: err.loc };
  }
}

function plain({ error, ...rest }) {
  if (error) assert.ok(error instanceof Error, rest.message);
  return rest;
}

function inputs() {
  const list = [];
  for (const { name, code } of exampleModules()) {
    for (const generate of ['dom', 'ssr', 'universal']) {
      for (const sourceMap of [true, false]) list.push([code, { moduleName: 'my-runtime', filename: name, generate, sourceMap }]);
    }
  }
  // One module large enough for its output to leave the binding as an outside string.
  let big = '';
  for (let i = 0; big.length < 1.5 * 1024 * 1024; i++) big += `export const c${i} = <div class="c" onClick={() => f(${i})}>{v${i}()} é</div>;\n`;
  list.push([big, { moduleName: 'r', filename: 'big.jsx', sourceMap: true }]);
  return list;
}

test('transformAsync returns a promise of what transform returns', async () => {
  const list = inputs();
  for (const [code, options] of list) {
    assert.deepEqual(plain(await asyncOutcome(code, options)), plain(syncOutcome(code, options)), options.filename);
  }
});

test('many calls at once each get their own outcome', async () => {
  const list = inputs();
  const calls = [];
  for (let round = 0; round < 8; round++) for (const [code, options] of list) calls.push([code, { ...options }]);
  const expected = calls.map(([code, options]) => plain(syncOutcome(code, options)));
  const got = await Promise.all(calls.map(([code, options]) => asyncOutcome(code, options)));
  got.forEach((outcome, i) => assert.deepEqual(plain(outcome), expected[i], `call ${i}`));
});

test('failures reject with the message, code and loc of the synchronous error', async () => {
  const rows = [
    ['let a = ;', { moduleName: 'r' }],
    ['const a = <div>{</div>;', { moduleName: 'r', filename: 'a.jsx' }],
    ['let a = 1;', {}],
    ['let a = 1;', { moduleName: 'r', filename: 'README' }],
    ['let a = 1;', { moduleName: 'r', generate: 'DOM' }],
    ['let a = 1;', { moduleName: 'r', builtIns: ['A', 1] }],
    ['let a = 1;', { moduleName: 'r', renderers: [null] }],
    ['let a = 1;', { moduleName: 'r', hydratable: 'yes' }],
    [42, { moduleName: 'r' }],
    [undefined, undefined],
  ];
  for (const [code, options] of rows) {
    const want = syncOutcome(code, options);
    assert.ok(want.error, `${code} fails`);
    // Never a synchronous throw, even for a bad argument: a rejection.
    const got = await asyncOutcome(code, options);
    assert.deepEqual(plain(got), plain(want), String(code));
  }
});

test('options are read during the call; an exception from them rejects unchanged', async () => {
  const boom = new RangeError('boom');
  const got = await asyncOutcome('x', { moduleName: 'r', get dev() { throw boom; } });
  assert.equal(got.error, boom);

  const code = 'export const a = <div onClick={go}>{x}</div>;';
  let reads = 0;
  const options = { get moduleName() { reads += 1; return 'first'; }, sourceMap: true };
  const promise = transformAsync(code, options);
  assert.equal(reads, 1);
  // Changes after the call are not seen by it, nor does a call made meanwhile disturb it.
  Object.defineProperty(options, 'moduleName', { value: 'later' });
  options.sourceMap = false;
  const meanwhile = transform(code, options);
  const result = await promise;
  assert.match(result.code, /from "first"/);
  assert.equal(typeof result.map, 'string');
  assert.match(meanwhile.code, /from "later"/);
  assert.equal('map' in meanwhile, false);
  assert.equal(thrown(() => transform(code, { moduleName: 'r', dev: 1 })).code, 'BooleanExpected');
});

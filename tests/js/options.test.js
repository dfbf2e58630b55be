'use strict';
// Reading TransformOptions: types, reading order, error suffixes and statuses. All of this
// happens before the source is parsed, so a failing read never depends on the code.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { transform, thrown } = require('./helpers');

const KEYS = [
  ['filename', 'string'], ['moduleName', 'string'], ['generate', 'string'], ['hydratable', 'boolean'],
  ['dev', 'boolean'], ['sourceMap', 'boolean'], ['contextToCustomElements', 'boolean'],
  ['delegateEvents', 'boolean'], ['delegatedEvents', 'list'], ['omitQuotes', 'boolean'],
  ['omitAttributeSpacing', 'boolean'], ['inlineStyles', 'boolean'], ['effectWrapper', 'boolean'],
  ['wrapConditionals', 'boolean'], ['memoWrapper', 'boolean'], ['staticMarker', 'string'],
  ['omitNestedClosingTags', 'boolean'], ['omitLastClosingTag', 'boolean'], ['builtIns', 'list'],
  ['renderers', 'renderers'],
];

const STRING_OF = (type) => `Failed to convert a JavaScript value of type \`${type}\` into a string`;
const BOOLEAN_OF = (type) => `Failed to convert a JavaScript value of type \`${type}\` into a boolean`;

test('a wrong type on any key names that key and keeps the conversion status', () => {
  const wrong = {
    string: [[1, STRING_OF('number'), 'StringExpected'], [null, STRING_OF('null'), 'StringExpected']],
    boolean: [['yes', BOOLEAN_OF('string'), 'BooleanExpected'], [null, BOOLEAN_OF('null'), 'BooleanExpected'], [1, BOOLEAN_OF('number'), 'BooleanExpected']],
    list: [['a', 'Failed to get Array length', 'ArrayExpected'], [null, 'Failed to get Array length', 'ArrayExpected'], [{ length: 1, 0: 'a' }, 'Failed to get Array length', 'ArrayExpected']],
    renderers: [[{}, 'Failed to get Array length', 'ArrayExpected']],
  };
  for (const [key, kind] of KEYS) {
    for (const [value, reason, code] of wrong[kind]) {
      const err = thrown(() => transform('x', { moduleName: 'r', [key]: value }));
      assert.equal(err.message, `${reason} on TransformOptions.${key}`, `${key}: ${JSON.stringify(value)}`);
      assert.equal(err.code, code, key);
      assert.ok(err instanceof Error);
      assert.equal(err.loc, undefined);
    }
  }
});

test('option errors: lists, renderer entries and the suffix chain', () => {
  const rows = [
    [{ builtIns: ['Panel', 3] }, `${STRING_OF('number')} on TransformOptions.builtIns`, 'StringExpected'],
    [{ builtIns: ['Panel', undefined] }, `${STRING_OF('undefined')} on TransformOptions.builtIns`, 'StringExpected'],
    [{ delegatedEvents: [null] }, `${STRING_OF('null')} on TransformOptions.delegatedEvents`, 'StringExpected'],
    [{ renderers: [{ elements: [] }] }, 'Missing field `name` on TransformOptions.renderers', 'InvalidArg'],
    [{ renderers: [{ name: 'dom' }] }, 'Missing field `elements` on TransformOptions.renderers', 'InvalidArg'],
    [{ renderers: [{ name: undefined, elements: [] }] }, 'Missing field `name` on TransformOptions.renderers', 'InvalidArg'],
    [{ renderers: [5] }, 'Missing field `name` on TransformOptions.renderers', 'InvalidArg'],
    [{ renderers: [null] }, 'Failed to get property with field `name` on RendererOption.name on TransformOptions.renderers', 'ObjectExpected'],
    [{ renderers: [undefined] }, 'Failed to get property with field `name` on RendererOption.name on TransformOptions.renderers', 'ObjectExpected'],
    [{ renderers: [{ name: 5, elements: [] }] }, `${STRING_OF('number')} on RendererOption.name on TransformOptions.renderers`, 'StringExpected'],
    [{ renderers: [{ name: 'dom', moduleName: null, elements: [] }] }, `${STRING_OF('null')} on RendererOption.moduleName on TransformOptions.renderers`, 'StringExpected'],
    [{ renderers: [{ name: 'dom', elements: 'div' }] }, 'Failed to get Array length on RendererOption.elements on TransformOptions.renderers', 'ArrayExpected'],
    [{ renderers: [{ name: 'dom', elements: ['div', 1] }] }, `${STRING_OF('number')} on RendererOption.elements on TransformOptions.renderers`, 'StringExpected'],
    // A later entry fails the same way; the first entry is fine.
    [{ renderers: [{ name: 'x', elements: [] }, { elements: [] }] }, 'Missing field `name` on TransformOptions.renderers', 'InvalidArg'],
    // Within an entry, moduleName is read before elements is found missing.
    [{ renderers: [{ name: 'dom', moduleName: 1 }] }, `${STRING_OF('number')} on RendererOption.moduleName on TransformOptions.renderers`, 'StringExpected'],
  ];
  for (const [options, message, code] of rows) {
    const err = thrown(() => transform('x', { moduleName: 'r', ...options }));
    assert.equal(err.message, message, JSON.stringify(options));
    assert.equal(err.code, code, JSON.stringify(options));
  }
});

test('the first failing key in reading order wins, and reading ends the call before anything else', () => {
  const rows = [
    [{ moduleName: 5, dev: 'x' }, 'moduleName'],
    [{ dev: 'x', moduleName: 5 }, 'moduleName'], // property order in the object does not matter
    [{ moduleName: 'r', generate: 'ssr', inlineStyles: 'no' }, 'inlineStyles'], // checked in every mode
    [{ moduleName: 'r', generate: 'nonsense', renderers: [{}] }, 'renderers'],
    [{ filename: 'README', hydratable: null }, 'hydratable'], // before the file name is examined
    [{ builtIns: 1, renderers: 1 }, 'builtIns'],
  ];
  for (const [options, key] of rows) {
    const err = thrown(() => transform('this is not valid code', options));
    assert.match(err.message, new RegExp(` on TransformOptions\\.${key}$`), JSON.stringify(options));
  }
});

test('keys are read once each, in a fixed order, through the property lookup', () => {
  const seen = [];
  const entry = new Proxy({ name: 'dom', elements: [] }, {
    get(target, key) {
      seen.push(`renderer.${String(key)}`);
      return target[key];
    },
  });
  const options = new Proxy({ renderers: [entry], filename: 'README' }, {
    get(target, key) {
      seen.push(String(key));
      return target[key];
    },
  });
  const err = thrown(() => transform('x', options));
  assert.equal(err.message.startsWith('Please provide a valid file extension'), true);
  assert.deepEqual(seen, [...KEYS.map(([k]) => k), 'renderer.name', 'renderer.moduleName', 'renderer.elements']);
});

test('undefined is absence; null and other options values are not', () => {
  // Every key undefined: reading passes, and the call goes on to the file name check.
  const allUndefined = Object.fromEntries(KEYS.map(([k]) => [k, undefined]));
  const err = thrown(() => transform('x', { ...allUndefined, filename: 'README' }));
  assert.match(err.message, /^Please provide a valid file extension/);
  // A primitive options value is read like an object with no keys.
  for (const options of [5, 'str', true, undefined, null]) {
    const e = thrown(() => transform('x', options, 'extra arguments are ignored'));
    assert.doesNotMatch(e.message, /on TransformOptions/, String(options));
  }
  // Inherited properties are seen, like any property lookup.
  const proto = { hydratable: 'no' };
  const inheriting = Object.create(proto);
  assert.equal(thrown(() => transform('x', inheriting)).message, `${BOOLEAN_OF('string')} on TransformOptions.hydratable`);
});

test('an exception thrown while reading options reaches the caller unchanged', () => {
  const boom = new RangeError('boom');
  const cases = [
    { get moduleName() { throw boom; } },
    new Proxy({}, { get() { throw boom; } }),
    new Proxy({}, { has() { throw new Error('has is not used'); }, get(t, k) { if (k === 'generate') throw boom; } }),
    { moduleName: 'r', renderers: [{ get name() { throw boom; } }] },
    { moduleName: 'r', renderers: [{ name: 'dom', get elements() { throw boom; } }] },
    { moduleName: 'r', builtIns: Object.defineProperty(['a', 'b'], 1, { get() { throw boom; } }) },
  ];
  for (const options of cases) {
    assert.equal(thrown(() => transform('x', options)), boom);
  }
  // Non-Error values pass through too.
  assert.equal(thrown(() => transform('x', { get dev() { throw 42; } })), 42);
  // The module stays usable after a propagated exception.
  assert.equal(thrown(() => transform('x', { hydratable: 1 })).code, 'BooleanExpected');
});

test('reading stops at the first failing key, and a list is converted before the next key is read', () => {
  const seen = [];
  const logged = (name, value) => ({ get() { seen.push(name); return value; }, enumerable: true });
  const failing = Object.defineProperties({}, { moduleName: logged('moduleName', 5), dev: logged('dev', true) });
  assert.equal(thrown(() => transform('x', failing)).code, 'StringExpected');
  assert.deepEqual(seen, ['moduleName']);

  seen.length = 0;
  const events = Object.defineProperty([], 0, logged('delegatedEvents[0]', 'click'));
  const listed = Object.defineProperties({}, {
    moduleName: logged('moduleName', 'r'),
    delegatedEvents: logged('delegatedEvents', events),
    omitQuotes: logged('omitQuotes', true),
    builtIns: logged('builtIns', 7),
    renderers: logged('renderers', []),
  });
  assert.equal(thrown(() => transform('x', listed)).message, 'Failed to get Array length on TransformOptions.builtIns');
  assert.deepEqual(seen, ['moduleName', 'delegatedEvents', 'delegatedEvents[0]', 'omitQuotes', 'builtIns']);
});

// The binding remembers the last call's options and converts only what changed, so every call
// must still see the options as they are at that call.
test('repeated calls see each change to the options, whatever changed it', () => {
  const code = 'import { For } from "x";\nexport const a = <div class="box" onClick={go}><For each={l}>{(i) => <b>{i}</b>}</For></div>;';
  // The reference: the first call of a fresh process, on a copy of the options.
  const fresh = (options) => {
    const copy = JSON.stringify(Object.fromEntries(KEYS.map(([k]) => [k, options[k]])));
    const script = `process.stdout.write(JSON.stringify(require(${JSON.stringify(path.resolve(__dirname, '../..'))}).transform(${JSON.stringify(code)}, ${copy})))`;
    return JSON.parse(execFileSync(process.execPath, ['-e', script], { encoding: 'utf8' }));
  };
  const expectSame = (options, label) => {
    const result = transform(code, options);
    const expected = fresh(options);
    assert.equal(result.code, expected.code, label);
    assert.equal(result.map, expected.map, label);
    assert.equal('map' in result, 'map' in expected, label);
  };
  const options = { moduleName: 'r', filename: 'a.jsx' };
  expectSame(options, 'first call');
  options.sourceMap = true;
  expectSame(options, 'a key added');
  options.filename = 'b.jsx';
  options.moduleName = 'other';
  expectSame(options, 'strings changed');
  delete options.sourceMap;
  expectSame(options, 'a key removed');
  options.builtIns = ['For'];
  expectSame(options, 'a list added');
  options.builtIns.push('Show');
  options.builtIns[0] = 'Index';
  expectSame(options, 'the same list changed in place');
  options.omitQuotes = true;
  expectSame(options, 'a key after a list');
  options.delegatedEvents = [];
  options.delegateEvents = false;
  options.omitQuotes = false;
  expectSame(options, 'a list before other keys, which are then read one by one');
  options.delegatedEvents = undefined;
  options.omitQuotes = true;
  expectSame(options, 'a list taken away');
  // Objects of another shape and other kinds alternate with the first one.
  expectSame({ moduleName: 'r', filename: 'c.tsx', generate: 'dom', hydratable: true }, 'another object');
  expectSame(Object.create({ moduleName: 'inherited' }), 'inherited keys');
  expectSame(options, 'back to the first object');

  // A getter runs on every call, once per key, and its current value counts.
  let calls = 0;
  let name = 'r';
  const live = { get moduleName() { calls += 1; return name; } };
  assert.match(transform(code, live).code, /from "r"/);
  name = 'live';
  assert.match(transform(code, live).code, /from "live"/);
  assert.equal(calls, 2);
});

test('a call that fails while reading options leaves later calls unaffected', () => {
  const code = 'export const a = <div onClick={go}>{x}</div>;';
  const boom = new Error('boom');
  assert.match(transform(code, { moduleName: 'first', sourceMap: true }).code, /from "first"/);
  const rows = [
    // The failure comes after keys that changed were already taken in.
    { moduleName: 'second', get dev() { throw boom; } },
    { moduleName: 'second', sourceMap: false, staticMarker: 5 },
    { moduleName: 'second', builtIns: ['For', 1] },
    { moduleName: 'second', renderers: [{ name: 'dom', get elements() { throw boom; } }] },
  ];
  for (const failing of rows) {
    assert.ok(thrown(() => transform(code, failing)));
    const result = transform(code, { moduleName: 'second' });
    assert.match(result.code, /from "second"/);
    assert.equal('map' in result, false);
    assert.match(transform(code, { moduleName: 'first', sourceMap: true }).code, /from "first"/);
  }
});

test('a transform called from a getter of the options reads its own options', () => {
  const code = 'export const a = <div onClick={go}>{x}</div>;';
  let inner;
  let nest = false;
  // The keys before the getter stay the same from call to call; the inner call has others.
  const outer = {
    filename: 'outer.jsx',
    moduleName: 'outer',
    get generate() {
      if (nest) inner = transform(code, { filename: 'inner.jsx', moduleName: 'inner', sourceMap: true });
      return 'dom';
    },
  };
  for (const round of [false, true, true, false, true]) {
    nest = round;
    inner = undefined;
    const result = transform(code, outer);
    assert.match(result.code, /from "outer"/);
    assert.equal('map' in result, false);
    if (!round) continue;
    assert.match(inner.code, /from "inner"/);
    assert.equal(JSON.parse(inner.map).sources[0], 'inner.jsx');
  }
});

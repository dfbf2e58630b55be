'use strict';
// The loader's order of candidates, its environment switches and its error, with a stand-in for
// require so that every layout (checkout, installed package, nothing at all) can be played.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { load, plan, targetName, detectLibc, elfInterpreter } = require('../../loader');
const targets = require('../../scripts/targets');
const { publishedManifest } = require('../../scripts/package');

const root = path.resolve(__dirname, '..', '..');

function notFound(id) {
  const err = new Error(`Cannot find module '${id}'\nRequire stack:\n- ${__filename}`);
  err.code = 'MODULE_NOT_FOUND';
  return err;
}

// A require that knows only `present` (id -> module or Error).
function fakeRequire(present) {
  const calls = [];
  const fn = (id) => {
    calls.push(id);
    const found = present[id];
    if (found instanceof Error) throw found;
    if (found) return found;
    throw notFound(id);
  };
  fn.calls = calls;
  return fn;
}

function emptyDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'loader-'));
}

test('candidates come in order: local build, platform package, WebAssembly', () => {
  const dir = emptyDir();
  fs.mkdirSync(path.join(dir, 'packages', 'wasm'), { recursive: true });
  fs.writeFileSync(path.join(dir, 'packages', 'wasm', 'package.json'), '{}');
  const labels = plan({ env: {}, dir, target: 'linux-arm64-musl' }).map((c) => `${c.kind} ${c.label}`);
  assert.deepStrictEqual(labels, [
    `local ${path.join(dir, 'build', 'jsx_compiler.node')}`,
    'platform @weftline/jsx-compiler-linux-arm64-musl',
    'wasm @weftline/jsx-compiler-wasm',
    `wasm ${path.join(dir, 'packages', 'wasm')}`,
  ]);
  // Without a checkout's packages/wasm only the package is tried.
  assert.strictEqual(plan({ env: {}, dir: emptyDir(), target: 'darwin-x64' }).filter((c) => c.kind === 'wasm').length, 1);
});

test('the first candidate that loads wins; the ones before it are only tried', () => {
  const dir = emptyDir();
  const platformModule = { transform() {} };
  const requireFn = fakeRequire({ '@weftline/jsx-compiler-win32-arm64': platformModule });
  const { compiler, loaded } = load({ env: {}, dir, target: 'win32-arm64', requireFn });
  assert.strictEqual(compiler, platformModule);
  assert.deepStrictEqual(loaded, { kind: 'platform', label: '@weftline/jsx-compiler-win32-arm64' });
  assert.deepStrictEqual(requireFn.calls, [path.join(dir, 'build', 'jsx_compiler.node'), '@weftline/jsx-compiler-win32-arm64']);
});

test('environment switches narrow the search to what they name', () => {
  const dir = emptyDir();
  const cases = [
    { env: { WEFTLINE_JSX_BINARY: '/opt/a.node' }, expect: ['explicit /opt/a.node'] },
    { env: { WEFTLINE_JSX_WASM: '1' }, expect: ['wasm @weftline/jsx-compiler-wasm'] },
    { env: { WEFTLINE_JSX_WASM: '/opt/wasm' }, expect: ['wasm /opt/wasm'] },
    // An explicit add-on beats a forced WebAssembly build; "0" turns the switch off.
    { env: { WEFTLINE_JSX_BINARY: '/opt/a.node', WEFTLINE_JSX_WASM: '1' }, expect: ['explicit /opt/a.node'] },
    { env: { WEFTLINE_JSX_WASM: '0' }, expect: ['local', 'platform', 'wasm'] },
  ];
  for (const { env, expect } of cases) {
    const got = plan({ env, dir, target: 'linux-x64-gnu' }).map((c) => (expect[0].includes(' ') ? `${c.kind} ${c.label}` : c.kind));
    assert.deepStrictEqual(got, expect, JSON.stringify(env));
  }
});

test('when nothing loads, one error tells what was tried and what to do', () => {
  const dir = emptyDir();
  const broken = new Error('/x/jsx_compiler.node: invalid ELF header');
  const requireFn = fakeRequire({ '@weftline/jsx-compiler-linux-x64-musl': broken });
  assert.throws(
    () => load({ env: {}, dir, target: 'linux-x64-musl', requireFn }),
    (err) => {
      assert.strictEqual(err.code, 'ERR_WEFTLINE_JSX_NO_BINARY');
      const m = err.message;
      assert.match(m, /no compiler loads on this platform \(linux-x64-musl, Node\.js v/);
      assert.match(m, new RegExp(`- ${path.join(dir, 'build', 'jsx_compiler.node').replace(/[\\/.]/g, '\\$&')}: not present`));
      assert.match(m, /- @weftline\/jsx-compiler-linux-x64-musl: \/x\/jsx_compiler\.node: invalid ELF header/);
      assert.match(m, /- @weftline\/jsx-compiler-wasm: not installed/);
      assert.match(m, /lockfile was probably written on another platform/);
      assert.match(m, /npm explore @weftline\/jsx-compiler -- npm run build/);
      return true;
    },
  );
  // With WEFTLINE_JSX_BINARY set, the advice is about that path, not about npm.
  assert.throws(
    () => load({ env: { WEFTLINE_JSX_BINARY: '/none.node' }, dir, target: 'linux-x64-gnu', requireFn }),
    (err) => /- \/none\.node: not present/.test(err.message) && /unset it/.test(err.message) && !/lockfile/.test(err.message),
  );
});

// A minimal 64-bit little-endian ELF header and program header table holding PT_INTERP.
function elfWithInterpreter(interp) {
  const text = Buffer.from(`${interp}\0`, 'latin1');
  const buf = Buffer.alloc(64 + 2 * 56 + text.length);
  buf.writeUInt32BE(0x7f454c46, 0);
  buf[4] = 2; // 64-bit
  buf[5] = 1; // little-endian
  buf.writeBigUInt64LE(64n, 32); // e_phoff
  buf.writeUInt16LE(56, 54); // e_phentsize
  buf.writeUInt16LE(2, 56); // e_phnum
  buf.writeUInt32LE(6, 64); // PT_PHDR first, as linkers write it
  const interpHeader = 64 + 56;
  buf.writeUInt32LE(3, interpHeader); // PT_INTERP
  buf.writeBigUInt64LE(BigInt(64 + 2 * 56), interpHeader + 8); // p_offset
  buf.writeBigUInt64LE(BigInt(text.length), interpHeader + 32); // p_filesz
  text.copy(buf, 64 + 2 * 56);
  return buf;
}

test('the ELF interpreter of a Node binary tells musl from glibc', () => {
  const dir = emptyDir();
  const cases = [
    ['/lib/ld-musl-x86_64.so.1', '/lib/ld-musl-x86_64.so.1'],
    ['/lib/ld-linux-aarch64.so.1', '/lib/ld-linux-aarch64.so.1'],
  ];
  for (const [interp, expected] of cases) {
    const file = path.join(dir, 'node');
    fs.writeFileSync(file, elfWithInterpreter(interp));
    assert.strictEqual(elfInterpreter(file), expected);
  }
  // Not ELF, or too short to be: no answer rather than a wrong one.
  fs.writeFileSync(path.join(dir, 'script'), '#!/bin/sh\n');
  assert.strictEqual(elfInterpreter(path.join(dir, 'script')), null);
  assert.strictEqual(elfInterpreter(path.join(dir, 'missing')), null);
});

test('the target name tells glibc from musl on Linux only', () => {
  assert.strictEqual(targetName('linux', 'x64', 'musl'), 'linux-x64-musl');
  assert.strictEqual(targetName('darwin', 'arm64'), 'darwin-arm64');
  assert.strictEqual(targetName('win32', 'x64'), 'win32-x64');
  assert.strictEqual(detectLibc('darwin'), null);
  if (process.platform === 'linux') {
    const glibc = Boolean(process.report.getReport().header.glibcVersionRuntime);
    assert.strictEqual(detectLibc(), glibc ? 'gnu' : 'musl');
  }
  // Every name the loader can produce for a supported platform is a package we build.
  for (const t of targets.TARGETS) assert.strictEqual(targetName(t.os, t.cpu, t.libc && (t.libc === 'glibc' ? 'gnu' : 'musl')), t.name);
});

test('platform packages and the published manifest agree on names and version', () => {
  const main = require('../../package.json');
  for (const t of targets.TARGETS) {
    const committed = JSON.parse(fs.readFileSync(path.join(root, 'packages', t.name, 'package.json'), 'utf8'));
    assert.deepStrictEqual(committed, targets.platformManifest(t), `packages/${t.name}/package.json is stale: run npm run package`);
  }
  const published = publishedManifest(main);
  assert.deepStrictEqual(published.optionalDependencies, Object.fromEntries(targets.TARGETS.map((t) => [`${main.name}-${t.name}`, main.version])));
  assert.deepStrictEqual(Object.keys(published.scripts), ['build']);
  assert.strictEqual(published.devDependencies, undefined);
  // The checkout keeps building from source on npm install.
  assert.strictEqual(main.scripts.prepare, 'node scripts/build.js');
  assert.strictEqual(main.scripts.install, undefined);
});

'use strict';
// Finds the compiler for this process. In order:
//   1. WEFTLINE_JSX_BINARY=/path/to/jsx_compiler.node: that add-on, and nothing else.
//   2. WEFTLINE_JSX_WASM=1 (or a path to the WebAssembly package): the WebAssembly build only.
//   3. build/jsx_compiler.node beside this file: a checkout's own build (`npm install` there).
//   4. @weftline/jsx-compiler-<platform>-<arch>[-gnu|-musl]: the prebuilt add-on that npm
//      installed as an optional dependency.
//   5. The WebAssembly build: @weftline/jsx-compiler-wasm, or a checkout's packages/wasm.
// When nothing loads, one error says what was tried and what to do.
const fs = require('node:fs');
const path = require('node:path');

const PACKAGE = '@weftline/jsx-compiler';
const WASM_PACKAGE = `${PACKAGE}-wasm`;

/// The dynamic loader the running Node was linked for ("/lib/ld-musl-x86_64.so.1", ...), read
/// from its ELF program headers; null when that cannot be read (a static binary, say).
function elfInterpreter(file = process.execPath) {
  let fd;
  try {
    fd = fs.openSync(file, 'r');
    const head = Buffer.alloc(64);
    fs.readSync(fd, head, 0, 64, 0);
    if (head.readUInt32BE(0) !== 0x7f454c46 || head[4] !== 2 || head[5] !== 1) return null; // 64-bit LE ELF
    const phoff = Number(head.readBigUInt64LE(32));
    const phentsize = head.readUInt16LE(54);
    const phnum = head.readUInt16LE(56);
    const table = Buffer.alloc(phentsize * phnum);
    fs.readSync(fd, table, 0, table.length, phoff);
    for (let i = 0; i < phnum; ++i) {
      const ph = table.subarray(i * phentsize);
      if (ph.readUInt32LE(0) !== 3) continue; // PT_INTERP
      const text = Buffer.alloc(Number(ph.readBigUInt64LE(32)));
      fs.readSync(fd, text, 0, text.length, Number(ph.readBigUInt64LE(8)));
      return text.toString('latin1').replace(/\0.*$/s, '');
    }
    return null;
  } catch {
    return null;
  } finally {
    if (fd !== undefined) fs.closeSync(fd);
  }
}

/// glibc or musl, read from the running Node itself: the loader it was linked for, or else its
/// diagnostic report (a Node built against musl reports no glibc version). Null off Linux.
function detectLibc(platform = process.platform) {
  if (platform !== 'linux') return null;
  const interpreter = elfInterpreter();
  if (interpreter) return interpreter.includes('ld-musl-') ? 'musl' : 'gnu';
  try {
    const report = process.report;
    const keep = report.excludeNetwork;
    report.excludeNetwork = true;
    const header = report.getReport().header;
    report.excludeNetwork = keep;
    return header.glibcVersionRuntime ? 'gnu' : 'musl';
  } catch {
    return 'gnu';
  }
}

/// The platform package's target name, e.g. "linux-x64-gnu", "darwin-arm64", "win32-x64".
function targetName(platform = process.platform, arch = process.arch, libc = detectLibc(platform)) {
  return libc ? `${platform}-${arch}-${libc}` : `${platform}-${arch}`;
}

/// The candidates in the order they are tried: { kind, label, load } with `load` a thunk.
function plan({ env = process.env, dir = __dirname, target = targetName(), requireFn = require } = {}) {
  const binary = (file) => () => requireFn(file);
  const wasmCandidates = (forced) => {
    if (forced && forced !== '1' && forced !== 'true') {
      const forcedPath = path.resolve(forced);
      return [{ kind: 'wasm', label: forcedPath, load: binary(forcedPath) }];
    }
    const list = [{ kind: 'wasm', label: WASM_PACKAGE, load: binary(WASM_PACKAGE) }];
    const local = path.join(dir, 'packages', 'wasm');
    if (fs.existsSync(path.join(local, 'package.json'))) list.push({ kind: 'wasm', label: local, load: binary(local) });
    return list;
  };
  if (env.WEFTLINE_JSX_BINARY) {
    const file = path.resolve(env.WEFTLINE_JSX_BINARY);
    return [{ kind: 'explicit', label: file, load: binary(file) }];
  }
  if (env.WEFTLINE_JSX_WASM && env.WEFTLINE_JSX_WASM !== '0') return wasmCandidates(env.WEFTLINE_JSX_WASM);
  return [
    { kind: 'local', label: path.join(dir, 'build', 'jsx_compiler.node'), load: binary(path.join(dir, 'build', 'jsx_compiler.node')) },
    { kind: 'platform', label: `${PACKAGE}-${target}`, load: binary(`${PACKAGE}-${target}`) },
    ...wasmCandidates(null),
  ];
}

function reason(candidate, err) {
  const first = String((err && err.message) || err).split('\n')[0];
  if (err && err.code === 'MODULE_NOT_FOUND' && first.includes(`'${candidate.label}'`)) {
    return candidate.kind === 'platform' || candidate.label === WASM_PACKAGE ? 'not installed' : 'not present';
  }
  return first;
}

/// The error for a process where no candidate loaded.
function loadError(target, attempts, env = process.env) {
  const lines = [
    `${PACKAGE}: no compiler loads on this platform (${target}, Node.js ${process.version}).`,
    'Tried:',
    ...attempts.map((a) => `  - ${a.label}: ${reason(a, a.error)}`),
    '',
  ];
  if (env.WEFTLINE_JSX_BINARY) {
    lines.push('WEFTLINE_JSX_BINARY names the only add-on tried: fix the path, or unset it to use the installed one.');
  } else if (env.WEFTLINE_JSX_WASM && env.WEFTLINE_JSX_WASM !== '0') {
    lines.push(`WEFTLINE_JSX_WASM asks for the WebAssembly build only: install ${WASM_PACKAGE}, or unset it.`);
  } else {
    lines.push(
      `The prebuilt add-on for this platform is the optional dependency ${PACKAGE}-${target}.`,
      'If it is missing, the lockfile was probably written on another platform: npm then leaves out',
      "this platform's optional dependencies (and --no-optional or --omit=optional drop them all).",
      'Remove node_modules and package-lock.json and run npm install again on this machine.',
      '',
      'Where no prebuilt add-on exists, build one from source (a C++20 compiler and CMake):',
      `  npm explore ${PACKAGE} -- npm run build`,
      'or point WEFTLINE_JSX_BINARY at a jsx_compiler.node built elsewhere.',
    );
  }
  const error = new Error(lines.join('\n'));
  error.code = 'ERR_WEFTLINE_JSX_NO_BINARY';
  error.attempts = attempts;
  return error;
}

/// Loads the first candidate that works; `loaded` says which one it was.
function load(options = {}) {
  const target = options.target ?? targetName();
  const attempts = [];
  for (const candidate of plan({ ...options, target })) {
    try {
      const compiler = candidate.load();
      return { compiler, loaded: { kind: candidate.kind, label: candidate.label } };
    } catch (error) {
      attempts.push({ ...candidate, error });
    }
  }
  throw loadError(target, attempts, options.env);
}

module.exports = { load, plan, targetName, detectLibc, elfInterpreter, loadError };

'use strict';
// The measured compilers. Each adapter turns one input file into one call, configured the way a
// build tool would call it for that file: language by extension, JSX on where the file allows
// it, no down-levelling, and a source map only when asked. Outputs are left in the form each
// API returns (no extra serialisation), so no compiler is charged for work it does not do.
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');

function ext(file) {
  const e = path.extname(file).toLowerCase();
  if (file.endsWith('.d.ts') || file.endsWith('.d.mts') || file.endsWith('.d.cts')) return '.d.ts';
  return e;
}

function isTypeScript(file) {
  return ['.ts', '.mts', '.cts', '.tsx', '.d.ts'].includes(ext(file));
}

function hasJsx(file) {
  return ['.jsx', '.tsx'].includes(ext(file));
}

function tryRequire(name) {
  try {
    return { mod: require(name) };
  } catch (err) {
    return { error: `cannot load ${name}: ${err.message.split('\n')[0]}` };
  }
}

function version(name) {
  try {
    return require(`${name}/package.json`).version;
  } catch {
    return undefined;
  }
}

/**
 * Options built once per file and reused in later rounds, so that no compiler is timed building
 * its options object.
 */
function perFileOptions(build) {
  const cache = new Map();
  return (file) => {
    let o = cache.get(file);
    if (!o) {
      o = build(file);
      cache.set(file, o);
    }
    return o;
  };
}

/**
 * Our add-on, or with `wasm` the WebAssembly build of the same sources (packages/wasm). A
 * `transform` missing or failing on a trivial module makes the rows unavailable.
 */
function ours(mode, { wasm = false } = {}) {
  const label = wasm ? `weftline wasm ${mode}` : `weftline ${mode}`;
  const loaded = tryRequire(wasm ? path.join(root, 'packages', 'wasm') : root);
  const base = { family: wasm ? 'ours-wasm' : 'ours', version: require(path.join(root, 'package.json')).version };
  if (loaded.error) return (sourceMap) => ({ ...base, name: `${label}${sourceMap ? ' +map' : ''}`, sourceMap, unavailable: loaded.error });
  const { transform } = loaded.mod;
  return (sourceMap) => {
    const name = `${label}${sourceMap ? ' +map' : ''}`;
    if (typeof transform !== 'function') return { ...base, name, sourceMap, unavailable: 'the add-on exports no transform yet' };
    try {
      const probe = transform('const el = <div id="main">{count()}</div>;', { moduleName: 'r', filename: 'probe.jsx', generate: mode, sourceMap });
      if (!probe || typeof probe.code !== 'string' || (sourceMap && typeof probe.map !== 'string')) {
        return { ...base, name, sourceMap, unavailable: `transform returned no ${sourceMap ? 'map' : 'code'} for a one-line module` };
      }
    } catch (err) {
      return { ...base, name, sourceMap, unavailable: `${mode} mode fails on a one-line module: ${err.message}` };
    }
    const optionsFor = perFileOptions((file) => ({ moduleName: 'r', filename: path.basename(file), generate: mode, sourceMap }));
    return { ...base, name, sourceMap, run: (file, code) => transform(code, optionsFor(file)) };
  };
}

function esbuild() {
  const loaded = tryRequire('esbuild');
  const base = { family: 'esbuild', version: version('esbuild') };
  return (sourceMap) => {
    const name = `esbuild${sourceMap ? ' +map' : ''}`;
    if (loaded.error) return { ...base, name, sourceMap, unavailable: loaded.error };
    const { transformSync } = loaded.mod;
    const loaders = { '.js': 'js', '.mjs': 'js', '.cjs': 'js', '.jsx': 'jsx', '.ts': 'ts', '.mts': 'ts', '.cts': 'ts', '.d.ts': 'ts', '.tsx': 'tsx' };
    const optionsFor = perFileOptions((file) => ({
      loader: loaders[ext(file)] ?? 'js',
      jsx: 'automatic',
      sourcemap: sourceMap ? 'external' : false,
      sourcefile: path.basename(file),
    }));
    return { ...base, name, sourceMap, run: (file, code) => transformSync(code, optionsFor(file)) };
  };
}

function swc() {
  const loaded = tryRequire('@swc/core');
  const base = { family: 'swc', version: version('@swc/core') };
  return (sourceMap) => {
    const name = `swc${sourceMap ? ' +map' : ''}`;
    if (loaded.error) return { ...base, name, sourceMap, unavailable: loaded.error };
    const { transformSync } = loaded.mod;
    const optionsFor = perFileOptions((file) => {
      const parser = isTypeScript(file) ? { syntax: 'typescript', tsx: hasJsx(file) } : { syntax: 'ecmascript', jsx: hasJsx(file) };
      return {
        filename: path.basename(file),
        swcrc: false,
        configFile: false,
        sourceMaps: sourceMap,
        jsc: { target: 'esnext', parser, transform: { react: { runtime: 'automatic' } } },
      };
    });
    return { ...base, name, sourceMap, run: (file, code) => transformSync(code, optionsFor(file)) };
  };
}

function oxc() {
  const loaded = tryRequire('oxc-transform');
  const base = { family: 'oxc', version: version('oxc-transform') };
  return (sourceMap) => {
    const name = `oxc-transform${sourceMap ? ' +map' : ''}`;
    if (loaded.error) return { ...base, name, sourceMap, unavailable: loaded.error };
    const { transformSync } = loaded.mod;
    const options = { sourcemap: sourceMap, jsx: { runtime: 'automatic' } };
    return {
      ...base,
      name,
      sourceMap,
      run(file, code) {
        // Errors come back as values; raise them so a rejected file is noticed like elsewhere.
        const result = transformSync(path.basename(file), code, options);
        if (result.errors.length) throw new Error(result.errors[0].message);
        return result;
      },
    };
  };
}

function babel() {
  const core = tryRequire('@babel/core');
  const base = { family: 'babel', version: version('@babel/core'), sampleOnly: true };
  return (sourceMap) => {
    const name = `babel${sourceMap ? ' +map' : ''}`;
    if (core.error) return { ...base, name, sourceMap, unavailable: core.error };
    const ts = tryRequire('@babel/preset-typescript');
    const jsx = tryRequire('@babel/plugin-transform-react-jsx');
    if (ts.error || jsx.error) return { ...base, name, sourceMap, unavailable: ts.error || jsx.error };
    const { transformSync } = core.mod;
    const optionsFor = perFileOptions((file) => ({
      filename: file,
      babelrc: false,
      configFile: false,
      compact: false,
      sourceMaps: sourceMap,
      // The preset picks TS or TSX from the file name; .jsx files get JSX syntax from the plugin.
      presets: [ts.mod],
      plugins: hasJsx(file) ? [[jsx.mod, { runtime: 'automatic' }]] : [],
    }));
    return { ...base, name, sourceMap, run: (file, code) => transformSync(code, optionsFor(file)) };
  };
}

/** Every measured configuration, ours first (native, then WebAssembly); `ssr` rows only report once the mode works. */
function allTools() {
  const makers = [ours('dom'), ours('dom', { wasm: true }), ours('ssr'), ours('universal'), esbuild(), swc(), oxc(), babel()];
  const tools = [];
  for (const make of makers) for (const sourceMap of [true, false]) tools.push(make(sourceMap));
  return tools;
}

module.exports = { allTools, ext };

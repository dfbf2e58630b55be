// One plugin for every bundler, built on unplugin: compiles the JSX of matching modules with
// `transformAsync` and hands the host `{ code, map }`. TypeScript in the output is left to the host
// (Vite, Rolldown and esbuild strip it themselves; Rollup, webpack and Rspack need a TS step
// that runs after this plugin).
import { createRequire } from 'node:module';
import path from 'node:path';
import picomatch from 'picomatch';
import { createUnplugin } from 'unplugin';
import { makeIdFiltersToMatchWithQuery } from 'unplugin/utils/filter';

const require = createRequire(import.meta.url);
const compiler = require('../index.js');

export const PLUGIN_NAME = 'weftline-jsx';
const DEFAULT_INCLUDE = [/\.[jt]sx$/];
const DEFAULT_EXCLUDE = [/[\\/]node_modules[\\/]/];
// Vite ids whose module is not the file's code (a URL, a raw string, a worker wrapper).
const FOREIGN_QUERY = /[?&](?:raw|url|inline|worker|sharedworker)(?:[&=]|$)/;
const PLUGIN_KEYS = new Set(['include', 'exclude']);

function toArray(value) {
  if (value === undefined || value === null) return [];
  return Array.isArray(value) ? value : [value];
}

function toPosix(p) {
  return p.split(path.sep).join('/');
}

function cleanId(id) {
  const cut = id.search(/[?#]/);
  return cut < 0 ? id : id.slice(0, cut);
}

/** A path matcher for the handler: RegExps test the id, strings are globs from the working folder. */
function matcher(patterns) {
  const tests = patterns.map((p) => {
    if (p instanceof RegExp) {
      return (id) => {
        p.lastIndex = 0;
        return p.test(id);
      };
    }
    const base = toPosix(process.cwd()).replace(/[()[\]{}*?!+@]/g, '\\$&');
    const glob = p.startsWith('**') || path.isAbsolute(p) ? toPosix(p) : `${base}/${toPosix(p).replace(/^\.\//, '')}`;
    const test = picomatch(glob, { dot: true });
    return (id) => test(id);
  });
  return (id) => tests.some((t) => t(id));
}

/**
 * Splits the user's options into the filter and the transform options, and checks what the
 * compiler would only report on the first file (a missing moduleName).
 */
export function resolveOptions(options) {
  const given = options !== null && typeof options === 'object' && !Array.isArray(options);
  if (!given || typeof options.moduleName !== 'string' || options.moduleName === '') {
    throw new TypeError(
      `${PLUGIN_NAME}: the moduleName option is required: the module the compiled code imports its runtime helpers from, e.g. { moduleName: "my-runtime" }`,
    );
  }
  const include = options.include === undefined ? DEFAULT_INCLUDE : toArray(options.include);
  const exclude = options.exclude === undefined ? DEFAULT_EXCLUDE : toArray(options.exclude);
  const transformOptions = {};
  for (const [key, value] of Object.entries(options)) {
    if (!PLUGIN_KEYS.has(key) && key !== 'filename' && key !== 'sourceMap') transformOptions[key] = value;
  }
  const included = matcher(include);
  const excluded = matcher(exclude);
  return {
    include,
    exclude,
    transformOptions,
    /** Whether the handler compiles `id`: the filter again, for hosts without hook filters. */
    accepts(id) {
      if (id.startsWith('\0') || FOREIGN_QUERY.test(id)) return false;
      const file = toPosix(cleanId(id));
      return included(file) && !excluded(file);
    },
    /** Every module the compiled code may import helpers from. */
    runtimeModules() {
      const names = [options.moduleName];
      for (const r of toArray(options.renderers)) if (r && typeof r.moduleName === 'string') names.push(r.moduleName);
      return [...new Set(names)];
    },
  };
}

/** Two lines before the error, its line and a caret under the column. */
export function codeFrame(source, loc) {
  const lines = source.split(/\r\n|[\n\r\u2028\u2029]/);
  const first = Math.max(1, loc.line - 2);
  const width = String(loc.line).length;
  const out = [];
  for (let n = first; n <= loc.line && n <= lines.length; n++) {
    const text = lines[n - 1];
    out.push(`${n === loc.line ? '>' : ' '} ${String(n).padStart(width)} | ${text}`);
    if (n === loc.line) out.push(`  ${' '.repeat(width)} | ${text.slice(0, loc.column).replace(/[^\t]/g, ' ')}^`);
  }
  return out.join('\n');
}

const ROLLUP_LIKE = new Set(['vite', 'rollup', 'rolldown']);

/**
 * A compiler error as the host's own error: Rollup-like hosts place it themselves from the
 * position, esbuild takes a located message, webpack and Rspack take a thrown error.
 */
function report(ctx, framework, err, id, code) {
  const message = String(err && err.message);
  const loc = err && err.loc && typeof err.loc.line === 'number' ? err.loc : null;
  const file = cleanId(id);
  if (ROLLUP_LIKE.has(framework) && typeof ctx.error === 'function') {
    // Rollup, Rolldown and Vite add `loc` and a code frame from the position. The stack would
    // only show the plugin's own frames.
    const error = { message, id: file, stack: message };
    return loc ? ctx.error(error, { line: loc.line, column: loc.column }) : ctx.error(error);
  }
  const frame = loc ? codeFrame(code, loc) : undefined;
  if (framework === 'esbuild') {
    ctx.error({ message, id: file, loc: loc ? { file, line: loc.line, column: loc.column } : undefined, meta: frame });
    return null;
  }
  const where = loc ? `${file}:${loc.line}:${loc.column + 1}` : file;
  const error = new Error(`${where}: ${message}${frame ? `\n${frame}` : ''}`);
  error.id = file;
  if (loc) error.loc = { file, line: loc.line, column: loc.column };
  if (frame) error.frame = frame;
  // The message already says where; a stack from inside the plugin would only hide it.
  error.stack = error.message;
  throw error;
}

export function factory(userOptions, meta) {
  const resolved = resolveOptions(userOptions);
  const { transformOptions } = resolved;
  const framework = meta.framework;
  // Vite's serve/build decides `dev` unless the user set it.
  let viteDev;

  function optionsFor(ctx, hostOptions) {
    const options = { ...transformOptions };
    if (framework === 'vite') {
      if (options.dev === undefined && viteDev !== undefined) options.dev = viteDev;
      if (options.generate === undefined) {
        const consumer = ctx && ctx.environment && ctx.environment.config && ctx.environment.config.consumer;
        const server = consumer ? consumer === 'server' : Boolean(hostOptions && hostOptions.ssr);
        options.generate = server ? 'ssr' : 'dom';
      }
    }
    return options;
  }

  return {
    name: PLUGIN_NAME,
    enforce: 'pre',
    transform: {
      filter: {
        id: {
          include: makeIdFiltersToMatchWithQuery(resolved.include),
          exclude: resolved.exclude,
        },
      },
      // On the thread pool: a host that transforms many modules at once (Vite, Rolldown) then
      // compiles them in parallel while its own thread goes on. bench/plugin_build.mjs: a
      // generated 2,000-module app builds with Vite in two thirds of the time, and with Rollup,
      // whose own work is nearly all of its build, alike either way.
      async handler(code, id, hostOptions) {
        if (!resolved.accepts(id)) return null;
        const filename = cleanId(id);
        const options = optionsFor(this, hostOptions);
        let result;
        try {
          result = await compiler.transformAsync(code, { ...options, filename, sourceMap: true });
        } catch (err) {
          return report(this, framework, err, id, code);
        }
        const map = JSON.parse(result.map);
        // The host knows the file by its full path.
        map.sources = [filename];
        map.sourcesContent = [code];
        return { code: result.code, map };
      },
    },
    vite: {
      config(config, env) {
        viteDev = env.command === 'serve';
        const runtime = resolved.runtimeModules();
        const userOxcJsx = config.oxc && config.oxc.jsx;
        const userRolldown = config.build && config.build.rolldownOptions;
        const userBundleJsx = userRolldown && userRolldown.transform && userRolldown.transform.jsx;
        const userScanOptions = config.optimizeDeps && config.optimizeDeps.rolldownOptions;
        const userScanJsx = userScanOptions && userScanOptions.transform && userScanOptions.transform.jsx;
        const alias = config.resolve && config.resolve.alias;
        return {
          // JSX outside our filter is left as it is by Vite's transform and then rejected by the
          // bundler, instead of silently becoming another runtime's calls. Our own output holds
          // no JSX, only the TypeScript that Vite's transform strips.
          ...(config.oxc === false || userOxcJsx !== undefined ? {} : { oxc: { jsx: 'preserve' } }),
          ...(userBundleJsx !== undefined ? {} : { build: { rolldownOptions: { transform: { jsx: false } } } }),
          optimizeDeps: {
            // A runtime aliased to a local file is source, not a dependency to pre-bundle.
            include: runtime.filter((name) => !hasAlias(alias, name)),
            // The dependency scan reads JSX as it is, so it finds the imports the file really has.
            ...(userScanJsx !== undefined ? {} : { rolldownOptions: { transform: { jsx: 'preserve' } } }),
          },
        };
      },
    },
    esbuild: {
      // Our output keeps the file's TypeScript but holds no JSX: esbuild strips the types and
      // rejects any JSX instead of compiling it for another runtime.
      loader(_code, id) {
        return /\.[mc]?tsx?$/.test(cleanId(id)) ? 'ts' : 'js';
      },
    },
  };
}

function hasAlias(alias, name) {
  if (!alias) return false;
  if (Array.isArray(alias)) return alias.some((a) => (a.find instanceof RegExp ? a.find.test(name) : a.find === name));
  return Object.prototype.hasOwnProperty.call(alias, name);
}

const unplugin = createUnplugin(factory);

/** Each host's plugin; options are checked at once, even where the host builds it later (webpack). */
export const hosts = Object.fromEntries(
  ['vite', 'rollup', 'rolldown', 'esbuild', 'webpack', 'rspack'].map((host) => [
    host,
    (options) => {
      resolveOptions(options);
      return unplugin[host](options);
    },
  ]),
);

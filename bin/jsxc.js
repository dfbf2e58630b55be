#!/usr/bin/env node
'use strict';
// jsxc: the command-line compiler. Compiles files and directories with `transform`, on worker
// threads when there are many files (calls share nothing, so they run in parallel safely).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

const { OPTIONS, ALL_KEYS, BY_FLAG, kebab } = require('./options');

const EXTENSIONS = new Set(['.js', '.jsx', '.mjs', '.cjs', '.ts', '.tsx', '.mts', '.cts']);
const DECLARATION = /\.d\.(ts|mts|cts)$/;
// Below this many files a worker pool costs more than it saves.
const PARALLEL_THRESHOLD = 8;
const PROGRESS_THRESHOLD = PARALLEL_THRESHOLD;

const SOURCE_MAP_MODES = new Set(['true', 'inline', 'both', 'false']);
// Output extensions: JSX becomes plain JavaScript or TypeScript; the rest keep theirs.
const OUTPUT_EXTENSION = { '.jsx': '.js', '.tsx': '.ts' };

class UsageError extends Error {}

function helpText() {
  const lines = [
    'Usage: jsxc [options] <file|dir>...',
    '',
    'Compiles JSX in .js .jsx .mjs .cjs .ts .tsx .mts .cts files for a fine-grained reactive runtime.',
    'With one file and no --out-dir the result goes to standard output; "-" reads standard input.',
    'Directories are searched recursively (node_modules, dot-folders and .d.ts files are skipped).',
    '',
    'Output:',
    '  -d, --out-dir DIR     write compiled files under DIR at the same relative paths (relative to',
    '                        each directory argument, or to the common folder of the file arguments)',
    '  -o, --out-file FILE   write the compiled code of one input to FILE',
    '                        (-o with a directory or several inputs is read as --out-dir)',
    '  --keep-file-extension keep each input\'s extension (default: .jsx becomes .js and .tsx becomes',
    '                        .ts; .js .mjs .cjs .ts .mts .cts stay)',
    '  --out-file-extension EXT',
    '                        give every output file the extension EXT (e.g. .mjs)',
    '  -s, --source-maps [MODE]',
    '                        source maps: true (NAME.map beside each output), inline (a data URL in',
    '                        the output) or both; -s alone is true; on standard output always inline',
    '  -w, --watch           compile, then compile again each file that changes; errors are reported',
    '                        and watching goes on (needs --out-dir or --out-file)',
    '  --config FILE.json    read transform options from a JSON object; flags override it',
    '  --filename NAME       file name for a single input (source type and source map name)',
    '  -j, --jobs N          worker threads for many files (default: available cores)',
    '  -q, --quiet           no summary line',
    '  -h, --help            show this help',
    '  -v, --version         show the version',
    '',
    'Transform options (every key of TransformOptions; booleans also take --no-NAME):',
  ];
  for (const o of OPTIONS) {
    const flag = `--${kebab(o.key)}${o.arg ? ` ${o.arg}` : ''}`;
    lines.push(`  ${flag.padEnd(36)}${o.help}`);
  }
  lines.push(
    '',
    'Errors are printed as path:line:column: message with the source line, and the exit status is 1',
    'when any file failed (the others are still compiled); 2 for a usage error. Writing to files ends',
    'with a summary line and the time taken; a terminal shows progress while many files compile.',
    '',
    'Examples:',
    '  jsxc --module-name my-runtime examples/counter.jsx',
    '  jsxc --config examples/jsxc.config.json -d dist -s both examples',
    '  jsxc --module-name my-runtime -w -d dist src',
  );
  return `${lines.join('\n')}\n`;
}

function parseBoolean(text, flag) {
  if (text === 'true') return true;
  if (text === 'false') return false;
  throw new UsageError(`${flag} takes true or false, not "${text}"`);
}

function parseArgs(argv) {
  const args = {
    inputs: [],
    options: {},
    outDir: null,
    outFile: null,
    outShort: null,
    sourceMaps: undefined,
    keepExtension: false,
    outExtension: null,
    watch: false,
    config: null,
    filename: undefined,
    jobs: 0,
    quiet: false,
  };
  for (let i = 0; i < argv.length; i++) {
    let arg = argv[i];
    if (arg === '--') {
      args.inputs.push(...argv.slice(i + 1));
      break;
    }
    if (arg === '-' || !arg.startsWith('-')) {
      args.inputs.push(arg);
      continue;
    }
    let inline;
    const eq = arg.indexOf('=');
    if (arg.startsWith('--') && eq > 0) {
      inline = arg.slice(eq + 1);
      arg = arg.slice(0, eq);
    }
    const value = () => {
      if (inline !== undefined) return inline;
      if (i + 1 >= argv.length) throw new UsageError(`${arg} needs a value`);
      return argv[++i];
    };
    switch (arg) {
      case '-h': case '--help': args.help = true; continue;
      case '-v': case '--version': args.version = true; continue;
      case '-q': case '--quiet': args.quiet = true; continue;
      case '-d': case '--out-dir': args.outDir = value(); continue;
      case '--out-file': args.outFile = value(); continue;
      // -o used to name the output folder: which one it is follows from the inputs (see main).
      case '-o': args.outShort = value(); continue;
      case '-w': case '--watch': args.watch = true; continue;
      case '--keep-file-extension': args.keepExtension = true; continue;
      case '--out-file-extension': {
        const ext = value();
        if (!/^\.?[^./\\]+$/.test(ext)) throw new UsageError(`${arg} takes an extension such as .js, not "${ext}"`);
        args.outExtension = ext.startsWith('.') ? ext : `.${ext}`;
        continue;
      }
      case '-s': case '--source-maps': {
        let mode = inline;
        // The mode is optional: `-s` alone means true, so only a mode word is taken as its value.
        if (mode === undefined && SOURCE_MAP_MODES.has(argv[i + 1])) mode = argv[++i];
        if (mode === undefined) mode = 'true';
        if (!SOURCE_MAP_MODES.has(mode)) throw new UsageError(`${arg} takes true, inline, both or false, not "${mode}"`);
        args.sourceMaps = mode === 'false' ? false : mode;
        continue;
      }
      case '--config': args.config = value(); continue;
      case '--filename': args.filename = value(); continue;
      case '-j': case '--jobs': {
        const n = Number(value());
        if (!Number.isInteger(n) || n < 1) throw new UsageError(`${arg} takes a positive whole number`);
        args.jobs = n;
        continue;
      }
      default: break;
    }
    const name = arg.replace(/^--/, '');
    const negated = name.startsWith('no-') && BY_FLAG.get(name.slice(3));
    if (negated && negated.kind === 'boolean') {
      if (inline !== undefined) throw new UsageError(`${arg} takes no value`);
      args.options[negated.key] = false;
      continue;
    }
    const option = arg.startsWith('--') ? BY_FLAG.get(name) : undefined;
    if (!option) throw new UsageError(`unknown option ${arg} (see jsxc --help)`);
    switch (option.kind) {
      case 'boolean':
        args.options[option.key] = inline === undefined ? true : parseBoolean(inline, arg);
        break;
      case 'string':
        args.options[option.key] = value();
        break;
      case 'list':
        args.options[option.key] = value().split(',').map((s) => s.trim()).filter(Boolean);
        break;
      case 'json': {
        const text = value();
        try {
          args.options[option.key] = JSON.parse(text);
        } catch (err) {
          throw new UsageError(`${arg} takes JSON: ${err.message}`);
        }
        break;
      }
    }
  }
  return args;
}

function readConfig(file) {
  let config;
  try {
    config = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (err) {
    throw new UsageError(`cannot read config ${file}: ${err.message}`);
  }
  if (config === null || typeof config !== 'object' || Array.isArray(config)) {
    throw new UsageError(`config ${file} must hold a JSON object of transform options`);
  }
  for (const key of Object.keys(config)) {
    if (!ALL_KEYS.has(key)) throw new UsageError(`config ${file}: unknown option "${key}"`);
  }
  return config;
}

function isCompilable(file) {
  return EXTENSIONS.has(path.extname(file));
}

function collectDirectory(dir, skip, out) {
  const entries = fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1));
  for (const entry of entries) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      if (entry.name === 'node_modules' || entry.name.startsWith('.')) continue;
      if (skip && path.resolve(full) === skip) continue;
      collectDirectory(full, skip, out);
    } else if (entry.isFile() && isCompilable(entry.name) && !DECLARATION.test(entry.name)) {
      out.push(full);
    }
  }
}

function commonDirectory(files) {
  let common = path.dirname(path.resolve(files[0]));
  for (const f of files.slice(1)) {
    const dir = path.dirname(path.resolve(f));
    while (dir !== common && !dir.startsWith(common.endsWith(path.sep) ? common : common + path.sep)) {
      common = path.dirname(common);
    }
  }
  return common;
}

/** The output path of an input placed in the output folder: its extension as the flags say. */
function outputName(file, args) {
  const ext = path.extname(file);
  if (args.keepExtension && !args.outExtension) return file;
  const next = args.outExtension || OUTPUT_EXTENSION[ext] || ext;
  return file.slice(0, file.length - ext.length) + next;
}

/** Input files with their output paths (when --out-dir or --out-file is given). */
function planJobs(args) {
  const outDir = args.outDir ? path.resolve(args.outDir) : null;
  const jobs = [];
  const looseFiles = [];
  for (const input of args.inputs) {
    if (input === '-') {
      jobs.push({ input: '-', base: null });
      continue;
    }
    let stat;
    try {
      stat = fs.statSync(input);
    } catch {
      throw new UsageError(`no such file or directory: ${input}`);
    }
    if (stat.isDirectory()) {
      const files = [];
      collectDirectory(input, outDir, files);
      for (const f of files) jobs.push({ input: f, base: path.resolve(input) });
    } else {
      const job = { input, base: null };
      jobs.push(job);
      looseFiles.push(job);
    }
  }
  if (looseFiles.length) {
    const base = commonDirectory(looseFiles.map((j) => j.input));
    for (const job of looseFiles) job.base = base;
  }
  for (const job of jobs) {
    job.display = job.input === '-' ? '<stdin>' : job.input;
    job.filename = args.filename !== undefined ? args.filename : job.input === '-' ? undefined : job.input;
    if (outDir && job.input !== '-') job.output = outputName(path.join(outDir, path.relative(job.base, path.resolve(job.input))), args);
    else if (args.outFile) job.output = path.resolve(args.outFile);
  }
  // a.jsx and a.js in one folder would both become a.js.
  const seen = new Map();
  for (const job of jobs) {
    if (!job.output) continue;
    const other = seen.get(job.output);
    if (other) throw new UsageError(`${other.display} and ${job.display} would both be written to ${path.relative('.', job.output)} (see --keep-file-extension)`);
    seen.set(job.output, job);
  }
  return jobs;
}

/** `path:line:column: message` and, when the position is known, the line with a caret. */
function formatError(job, result) {
  const { message, loc } = result.error;
  if (!loc || typeof result.source !== 'string') return `${job.display}: ${message}\n`;
  const lines = result.source.split(/\r\n|[\n\r\u2028\u2029]/);
  const text = lines[loc.line - 1] ?? '';
  let start = 0;
  let end = text.length;
  // Show a window of very long lines around the column.
  if (text.length > 160) {
    start = Math.max(0, loc.column - 60);
    end = Math.min(text.length, loc.column + 100);
  }
  const shown = text.slice(start, end);
  // Keep tabs under tabs so the caret lines up whatever the terminal's tab width.
  const pad = shown.slice(0, Math.max(0, loc.column - start)).replace(/[^\t]/g, ' ');
  const gutter = String(loc.line);
  return (
    `${job.display}:${loc.line}:${loc.column + 1}: ${message}\n` +
    ` ${gutter} | ${shown}\n` +
    ` ${' '.repeat(gutter.length)} | ${pad}^\n`
  );
}

function makeProgress(total) {
  if (!process.stderr.isTTY || total <= PROGRESS_THRESHOLD) return { tick() {}, done() {} };
  let count = 0;
  let last = 0;
  return {
    tick() {
      count++;
      const now = Date.now();
      if (now - last < 50 && count < total) return;
      last = now;
      process.stderr.write(`\r\x1b[Kjsxc: ${count}/${total} files`);
    },
    done() {
      process.stderr.write('\r\x1b[K');
    },
  };
}

function runSequential(jobs, options, progress) {
  const { compileJob } = require('./compile');
  return jobs.map((job) => {
    const result = compileJob(jobPayload(job, options));
    progress.tick();
    return result;
  });
}

function jobPayload(job, options) {
  const payload = { input: job.input, output: job.output, filename: job.filename, sourceMaps: job.sourceMaps, options };
  if (job.input === '-') payload.source = fs.readFileSync(0, 'utf8');
  return payload;
}

function runParallel(jobs, options, threads, progress) {
  return new Promise((resolve, reject) => {
    const results = new Array(jobs.length);
    let next = 0;
    let finished = 0;
    let failed = false;
    const workers = [];
    const feed = (worker) => {
      if (next >= jobs.length) {
        worker.postMessage(null);
        return;
      }
      const index = next++;
      worker.postMessage({ index, job: jobPayload(jobs[index], options) });
    };
    for (let t = 0; t < threads; t++) {
      const worker = new Worker(path.join(__dirname, 'compile.js'), { workerData: { jsxcWorker: true } });
      workers.push(worker);
      worker.on('message', ({ index, result }) => {
        results[index] = result;
        finished++;
        progress.tick();
        if (finished === jobs.length) resolve(results);
        else feed(worker);
      });
      worker.on('error', (err) => {
        if (failed) return;
        failed = true;
        for (const w of workers) w.terminate();
        reject(err);
      });
      // Two jobs in flight per worker keep it busy while the main thread handles a result.
      feed(worker);
      feed(worker);
    }
    if (jobs.length === 0) resolve(results);
  });
}

function isDirectory(p) {
  try {
    return fs.statSync(p).isDirectory();
  } catch {
    return false;
  }
}

/** `-o` names the output file for one input file, the output folder otherwise (as it used to). */
function resolveOutputs(args) {
  if (args.outShort !== null) {
    if (args.outDir || args.outFile) throw new UsageError('-o is --out-file; give it or --out-dir/--out-file, not both');
    if (args.inputs.length === 1 && !isDirectory(args.inputs[0])) {
      args.outFile = args.outShort;
    } else {
      args.outDir = args.outShort;
      process.stderr.write(`jsxc: -o with ${args.inputs.length === 1 ? 'a directory' : 'several inputs'} writes into the folder ${args.outShort}; -d/--out-dir says so (-o is --out-file)\n`);
    }
  }
  if (args.outDir && args.outFile) throw new UsageError('--out-dir and --out-file cannot be used together');
  if (args.outFile && (args.inputs.length !== 1 || isDirectory(args.inputs[0]))) {
    throw new UsageError('--out-file takes one input file (use --out-dir for several)');
  }
}

function formatTime(ms) {
  return ms < 1000 ? `${Math.round(ms)} ms` : `${(ms / 1000).toFixed(2)} s`;
}

async function compileAll(jobs, options, args) {
  const progress = makeProgress(jobs.length);
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const threads = Math.min(args.jobs || cores, Math.ceil(jobs.length / 2));
  const results =
    jobs.length >= PARALLEL_THRESHOLD && threads > 1 && !jobs.some((j) => j.input === '-')
      ? await runParallel(jobs, options, threads, progress)
      : runSequential(jobs, options, progress);
  progress.done();
  return results;
}

async function main(argv) {
  const started = performance.now();
  const args = parseArgs(argv);
  if (args.help) {
    process.stdout.write(helpText());
    return 0;
  }
  if (args.version) {
    process.stdout.write(`${require('../package.json').version}\n`);
    return 0;
  }
  if (args.inputs.length === 0) throw new UsageError('no input files (see jsxc --help)');
  const options = { ...(args.config ? readConfig(args.config) : {}), ...args.options };
  // The file name comes from each input, or from --filename for a single one.
  delete options.filename;
  if (args.filename !== undefined && args.inputs.length !== 1) {
    throw new UsageError('--filename applies to a single input');
  }
  resolveOutputs(args);
  // -s decides; --source-map (or sourceMap in the config) alone means map files.
  const sourceMaps = args.sourceMaps !== undefined ? args.sourceMaps : options.sourceMap === true ? 'true' : false;
  if (sourceMaps) options.sourceMap = true;
  else delete options.sourceMap;

  const jobs = planJobs(args);
  const toFiles = Boolean(args.outDir || args.outFile);
  if (!toFiles && (jobs.length !== 1 || isDirectory(args.inputs[0]))) {
    throw new UsageError('several input files need --out-dir');
  }
  if (args.outDir && jobs.some((j) => j.input === '-')) throw new UsageError('standard input cannot be used with --out-dir');
  if (args.watch && !toFiles) throw new UsageError('--watch needs --out-dir or --out-file');
  if (args.watch && jobs.some((j) => j.input === '-')) throw new UsageError('standard input cannot be watched');
  for (const job of jobs) job.sourceMaps = sourceMaps;

  const results = await compileAll(jobs, options, args);
  let failures = 0;
  for (let i = 0; i < jobs.length; i++) {
    const result = results[i];
    if (result.ok) {
      if (!toFiles) process.stdout.write(result.code);
      continue;
    }
    failures++;
    process.stderr.write(formatError(jobs[i], result));
  }
  if (toFiles && !args.quiet) {
    const ok = jobs.length - failures;
    process.stderr.write(
      `jsxc: ${ok} file${ok === 1 ? '' : 's'} compiled${failures ? `, ${failures} failed` : ''} into ${args.outDir || args.outFile} in ${formatTime(performance.now() - started)}\n`,
    );
  }
  if (args.watch) return watch(args, options, sourceMaps);
  return failures ? 1 : 0;
}

/**
 * Watches the inputs and compiles each changed file again on the main thread; errors are
 * printed and watching goes on. Resolves only when the watchers fail (Ctrl-C ends the process).
 */
function watch(args, options, sourceMaps) {
  const { compileJob } = require('./compile');
  const outDir = args.outDir ? path.resolve(args.outDir) : null;
  const pending = new Map();
  const compileOne = (job) => {
    if (!fs.existsSync(job.input)) return;
    const started = performance.now();
    const result = compileJob(jobPayload(job, options));
    if (!result.ok) process.stderr.write(formatError(job, result));
    else if (!args.quiet) process.stderr.write(`jsxc: ${job.display} compiled in ${formatTime(performance.now() - started)}\n`);
  };
  // Editors write a file in several steps: compile once the events for it have settled.
  const schedule = (job) => {
    clearTimeout(pending.get(job.input));
    pending.set(job.input, setTimeout(() => {
      pending.delete(job.input);
      compileOne(job);
    }, 50));
  };
  const jobFor = (file, base) => {
    const job = { input: file, base, display: path.relative('.', file) || file, sourceMaps };
    job.filename = args.filename !== undefined ? args.filename : file;
    job.output = outDir ? outputName(path.join(outDir, path.relative(base, file)), args) : path.resolve(args.outFile);
    return job;
  };
  const watchers = [];
  return new Promise((resolve) => {
    const fail = (err) => {
      for (const w of watchers) w.close();
      process.stderr.write(`jsxc: watching stopped: ${err.message}\n`);
      resolve(1);
    };
    const looseFiles = args.inputs.filter((input) => !isDirectory(input));
    const looseBase = looseFiles.length ? commonDirectory(looseFiles) : null;
    for (const input of args.inputs) {
      const resolved = path.resolve(input);
      if (isDirectory(input)) {
        const w = fs.watch(resolved, { recursive: true }, (_event, name) => {
          if (!name) return;
          const file = path.join(resolved, name.toString());
          const parts = path.relative(resolved, file).split(path.sep);
          if (parts.some((part) => part === 'node_modules' || part.startsWith('.'))) return;
          if (outDir && (file === outDir || file.startsWith(outDir + path.sep))) return;
          if (!isCompilable(file) || DECLARATION.test(file)) return;
          schedule(jobFor(file, resolved));
        });
        w.on('error', fail);
        watchers.push(w);
      } else {
        const job = jobFor(resolved, looseBase);
        job.display = input;
        // Watch the folder: a file replaced by a rename keeps being seen.
        const w = fs.watch(path.dirname(resolved), (_event, name) => {
          if (name && name.toString() === path.basename(resolved)) schedule(job);
        });
        w.on('error', fail);
        watchers.push(w);
      }
    }
    if (!args.quiet) process.stderr.write('jsxc: watching for changes (Ctrl-C to stop)\n');
  });
}

if (require.main === module) {
  // `jsxc file | head` closes the pipe early; that is not a failure.
  process.stdout.on('error', (err) => {
    if (err.code === 'EPIPE') process.exit(process.exitCode ?? 0);
    throw err;
  });
  main(process.argv.slice(2)).then(
    (status) => {
      process.exitCode = status;
    },
    (err) => {
      if (err instanceof UsageError) {
        process.stderr.write(`jsxc: ${err.message}\n`);
        process.exitCode = 2;
      } else {
        process.stderr.write(`jsxc: ${err && err.stack ? err.stack : err}\n`);
        process.exitCode = 1;
      }
    },
  );
}

module.exports = { main, parseArgs, formatError };

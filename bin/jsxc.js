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
    '  -o, --out-dir DIR     write compiled files under DIR, keeping relative paths and extensions',
    '                        (relative to each directory argument, or to the common folder of the',
    '                        file arguments)',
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
    'when any file failed (the others are still compiled); 2 for a usage error.',
    '',
    'Example: jsxc --module-name my-runtime examples/counter.jsx',
  );
  return `${lines.join('\n')}\n`;
}

function parseBoolean(text, flag) {
  if (text === 'true') return true;
  if (text === 'false') return false;
  throw new UsageError(`${flag} takes true or false, not "${text}"`);
}

function parseArgs(argv) {
  const args = { inputs: [], options: {}, outDir: null, config: null, filename: undefined, jobs: 0, quiet: false };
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
      case '-o': case '--out-dir': args.outDir = value(); continue;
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

/** Input files with their output paths (when --out-dir is given). */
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
    if (outDir && job.input !== '-') job.output = path.join(outDir, path.relative(job.base, path.resolve(job.input)));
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
  const payload = { input: job.input, output: job.output, filename: job.filename, options };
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

async function main(argv) {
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

  const jobs = planJobs(args);
  if (!args.outDir && (jobs.length !== 1 || fs.existsSync(args.inputs[0]) && fs.statSync(args.inputs[0]).isDirectory())) {
    throw new UsageError('several input files need --out-dir');
  }
  if (args.outDir && jobs.some((j) => j.input === '-')) throw new UsageError('standard input cannot be used with --out-dir');

  const progress = makeProgress(jobs.length);
  const cores = os.availableParallelism ? os.availableParallelism() : os.cpus().length;
  const threads = Math.min(args.jobs || cores, Math.ceil(jobs.length / 2));
  const results =
    jobs.length >= PARALLEL_THRESHOLD && threads > 1 && !jobs.some((j) => j.input === '-')
      ? await runParallel(jobs, options, threads, progress)
      : runSequential(jobs, options, progress);
  progress.done();

  let failures = 0;
  for (let i = 0; i < jobs.length; i++) {
    const result = results[i];
    if (result.ok) {
      if (!args.outDir) process.stdout.write(result.code);
      continue;
    }
    failures++;
    process.stderr.write(formatError(jobs[i], result));
  }
  if (args.outDir && !args.quiet) {
    const ok = jobs.length - failures;
    process.stderr.write(
      `jsxc: ${ok} file${ok === 1 ? '' : 's'} compiled${failures ? `, ${failures} failed` : ''} into ${args.outDir}\n`,
    );
  }
  return failures ? 1 : 0;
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

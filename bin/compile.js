'use strict';
// Compiles one file for the command line; runs on the main thread or inside a worker thread.
const fs = require('node:fs');
const path = require('node:path');
const { isMainThread, parentPort, workerData } = require('node:worker_threads');

const { transform } = require('..');

function toPosix(p) {
  return p.split(path.sep).join('/');
}

/** The code with a last line that points at its source map. */
function withMapComment(code, url) {
  return `${code}${code.endsWith('\n') ? '' : '\n'}//# sourceMappingURL=${url}\n`;
}

function inlineMap(map) {
  return `data:application/json;charset=utf-8;base64,${Buffer.from(map, 'utf8').toString('base64')}`;
}

/**
 * Compiles job.input (or job.source) with job.options. With job.output the code (and its map,
 * as job.sourceMaps says: "true" a NAME.map file, "inline" a data URL, "both") are written there
 * and nothing is returned but the status; otherwise the code is returned, its map inline.
 */
function compileJob(job) {
  let source;
  try {
    source = job.source !== undefined ? job.source : fs.readFileSync(job.input, 'utf8');
  } catch (err) {
    return { ok: false, error: { message: `cannot read: ${err.message}` } };
  }
  let result;
  try {
    result = transform(source, { ...job.options, filename: job.filename });
  } catch (err) {
    return {
      ok: false,
      source,
      error: { message: String(err && err.message), code: err && err.code, loc: err && err.loc },
    };
  }
  let code = result.code;
  let map = result.map;
  if (map !== undefined && job.output) {
    // Point the map at the input from where the output lives.
    const parsed = JSON.parse(map);
    parsed.file = path.basename(job.output);
    parsed.sources = [toPosix(path.relative(path.dirname(job.output), job.input))];
    map = JSON.stringify(parsed);
    code = withMapComment(code, job.sourceMaps === 'true' ? `${path.basename(job.output)}.map` : inlineMap(map));
    if (job.sourceMaps === 'inline') map = undefined;
  } else if (map !== undefined) {
    code = withMapComment(code, inlineMap(map));
  }
  if (!job.output) return { ok: true, code };
  try {
    fs.mkdirSync(path.dirname(job.output), { recursive: true });
    fs.writeFileSync(job.output, code);
    if (map !== undefined) fs.writeFileSync(`${job.output}.map`, map);
  } catch (err) {
    return { ok: false, error: { message: `cannot write: ${err.message}` } };
  }
  return { ok: true };
}

if (!isMainThread && workerData && workerData.jsxcWorker) {
  parentPort.on('message', (msg) => {
    if (msg === null) {
      parentPort.close();
      return;
    }
    parentPort.postMessage({ index: msg.index, result: compileJob(msg.job) });
  });
}

module.exports = { compileJob };

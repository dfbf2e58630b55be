'use strict';
// Conformance worker thread: owns one `ast_dump --batch` process and runs the checks of the
// tasks it is given (several at once, so the tool and the reference parsers overlap).
const { parentPort, workerData } = require('node:worker_threads');
const { Tool } = require('./tool');
const { handlers } = require('./checks');
const babel = require('./babel');

const tool = new Tool(workerData.binary);
const ctx = {
  tool,
  suites: new Set(workerData.suites),
  skips: { test262Features: workerData.test262Features, babel: workerData.babelSkips },
  recoverable: babel.readRecoverable(workerData.babelRoot),
};

parentPort.on('message', async (msg) => {
  if (msg.done) {
    tool.close();
    parentPort.close();
    return;
  }
  const { task } = msg;
  let rows;
  try {
    if (task.kind === 'babel') task.options = babel.resolveOptions(workerData.babelRoot, task.id);
    rows = await handlers[task.kind](task, ctx);
  } catch (err) {
    // A harness fault on one file is reported on that file, not as a crash of the run.
    rows = [...ctx.suites].map((s) => [s, task.id, 'fail', `harness error: ${err.stack || err.message}`]);
    rows = rows.filter(([s]) => suiteOf(s) === task.kind || (task.kind === 'real' && s.startsWith(task.suite)));
  }
  parentPort.postMessage({ index: msg.index, rows });
});

function suiteOf(s) {
  return s.startsWith('test262') ? 'test262' : s.startsWith('babel') ? 'babel' : s.startsWith('ts-estree') ? 'ts-estree' : 'real';
}

'use strict';
// A generated pathological file may take a compiler past its stack or its memory, and a native
// compiler that crashes takes the whole benchmark down with it. Before such a set is timed, every
// compiler runs once on its file in a child process; one that kills the child is left out of the
// set, with the signal or exit status as the reason, and the others go on.
const { spawnSync } = require('node:child_process');

/** Names of `tools` that crash on `file`, mapped to how the child ended. */
function findCrashes(file, tools) {
  const crashes = new Map();
  let left = tools.map((t) => t.name);
  while (left.length) {
    const child = spawnSync(process.execPath, [__filename, file, ...left], { encoding: 'utf8', maxBuffer: 1 << 20 });
    const done = new Set(String(child.stdout).split('\n').filter((l) => l.startsWith('done ')).map((l) => l.slice(5)));
    if (child.status === 0 && done.size === left.length) break;
    const culprit = left.find((n) => !done.has(n));
    if (culprit === undefined) break;
    const how = child.signal ? `signal ${child.signal}` : `exit status ${child.status}`;
    const lines = String(child.stderr).split('\n').filter((l) => l.trim() && !/^Node\.js v/.test(l));
    const last = lines.find((l) => /error|fatal|abort|segmentation|overflow/i.test(l)) ?? lines.pop();
    crashes.set(culprit, `crashes (${how}${last ? `: ${last.slice(0, 200)}` : ''})`);
    left = left.slice(left.indexOf(culprit) + 1);
  }
  return crashes;
}

module.exports = { findCrashes };

if (require.main === module) {
  const fs = require('node:fs');
  const { allTools } = require('./tools');
  const [file, ...names] = process.argv.slice(2);
  const code = fs.readFileSync(file, 'utf8');
  const tools = allTools();
  for (const name of names) {
    const tool = tools.find((t) => t.name === name);
    try {
      tool.run(file, code);
    } catch {
      // a rejection is an ordinary verdict, found again by the checking pass
    }
    process.stdout.write(`done ${name}\n`);
  }
}

'use strict';
// Child of rss.js: loads the inputs and one compiler, runs one pass, prints the peak RSS and how
// far it grew over the baseline taken after loading.
const fs = require('node:fs');
const { allTools } = require('./tools');

const [name, listFile] = process.argv.slice(2);
const files = JSON.parse(fs.readFileSync(listFile, 'utf8')).map((file) => ({ file, code: fs.readFileSync(file, 'utf8') }));
const tool = allTools().find((t) => t.name === name);
if (!tool || tool.unavailable) {
  console.error(`no such compiler: ${name}`);
  process.exit(1);
}
// VmHWM is the peak of this process image alone; getrusage's maxRSS also carries the peak of
// the parent that forked us (Linux keeps it across fork and exec), so it is only the fallback.
function kib() {
  try {
    const m = /VmHWM:\s*(\d+)\s*kB/.exec(fs.readFileSync('/proc/self/status', 'utf8'));
    if (m) return Number(m[1]);
  } catch {
    // not Linux
  }
  return process.resourceUsage().maxRSS;
}
const baseline = kib();
for (const f of files) {
  try {
    tool.run(f.file, f.code);
  } catch {
    // the parent already timed only accepted files; a stray failure must not hide the figure
  }
}
const peak = kib();
process.stdout.write(JSON.stringify({ peakMiB: peak / 1024, baselineMiB: baseline / 1024, growthMiB: (peak - baseline) / 1024 }));

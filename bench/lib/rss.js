'use strict';
// Peak resident memory of one pass over a set, each compiler alone in a fresh Node process so
// that nothing else the run loaded is counted. esbuild works in a separate service process whose
// memory the parent cannot see, so it is left out rather than reported too low.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const measured = new Set(['ours', 'ours-wasm', 'swc', 'oxc', 'babel']);

function measurePeakRss(set, accepted, tools) {
  const picks = tools.filter((t) => t.sourceMap && !t.unavailable && measured.has(t.family) && (!t.sampleOnly || set.sample));
  if (!picks.length || !accepted.length) return [];
  const list = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'jsx-bench-rss-')), 'files.json');
  fs.writeFileSync(list, JSON.stringify(accepted.map((f) => f.file)));
  const out = [];
  for (const tool of picks) {
    try {
      const text = execFileSync(process.execPath, [path.join(__dirname, 'rss_child.js'), tool.name, list], { encoding: 'utf8', maxBuffer: 1 << 20 });
      out.push({ tool: tool.name, ...JSON.parse(text) });
    } catch (err) {
      out.push({ tool: tool.name, error: String(err.message).split('\n')[0] });
    }
  }
  fs.rmSync(path.dirname(list), { recursive: true, force: true });
  return out;
}

module.exports = { measurePeakRss };

'use strict';
// The source folders form layers; each may include only from the layers below it (the same
// table as the libraries' links in CMakeLists.txt). A new mode folder is one more row.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const src = path.resolve(__dirname, '..', '..', 'src');
const syntax = ['syntax/base', 'syntax/ast'];
const shared = [...syntax, 'shared'];
const allowed = {
  'syntax/base': ['syntax/base'],
  'syntax/ast': syntax,
  'syntax/parser': [...syntax, 'syntax/parser'],
  'syntax/printer': [...syntax, 'syntax/printer'],
  shared,
  dom: [...shared, 'dom'],
  ssr: [...shared, 'ssr'],
  universal: [...shared, 'dom', 'universal'],
  pipeline: [...shared, 'syntax/parser', 'syntax/printer', 'dom', 'ssr', 'universal', 'pipeline'],
};
allowed.napi = [...allowed.pipeline, 'napi'];

function layerOf(relative) {
  const parts = relative.split('/');
  return parts[0] === 'syntax' ? `syntax/${parts[1]}` : parts[0];
}

function* sources(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) yield* sources(p);
    else if (/\.(cpp|h|inc|def)$/.test(entry.name)) yield p;
  }
}

test('every include stays within its layer and the layers below', () => {
  const faults = [];
  for (const file of sources(src)) {
    const relative = path.relative(src, file).split(path.sep).join('/');
    const layer = layerOf(relative);
    const may = allowed[layer];
    if (!may) {
      faults.push(`${relative}: folder ${layer} is not in the layer table`);
      continue;
    }
    const text = fs.readFileSync(file, 'utf8');
    for (const m of text.matchAll(/^#include "([^"]+)"/gm)) {
      const target = layerOf(m[1]);
      if (!may.includes(target)) faults.push(`${relative} includes ${m[1]} (${layer} may use ${may.join(', ')})`);
    }
  }
  assert.deepStrictEqual(faults, []);
});

#!/usr/bin/env node
// Prints, as one JSON document, what a compiler makes of the examples: each file with and
// without a source map, hydratable and not. Two builds compile identically when their documents
// are equal byte for byte (scripts/check-targets.js, scripts/test-install.sh).
//
//   node scripts/examples-output.js [MODULE] [--out=FILE]
// MODULE is what to require, resolved from the current directory (default: this checkout).
// --out writes the document to FILE rather than standard output (Node.js under wine cannot
// write to a pipe).
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const examples = path.join(__dirname, '..', 'examples');
const args = process.argv.slice(2);
const outFile = args.find((a) => a.startsWith('--out='))?.slice(6);
const spec = args.find((a) => !a.startsWith('--'));
const compiler = spec ? require(require.resolve(spec, { paths: [process.cwd()] })) : require('..');

const config = JSON.parse(fs.readFileSync(path.join(examples, 'jsxc.config.json'), 'utf8'));
const variants = [
  { ...config, sourceMap: true },
  { ...config, sourceMap: false, hydratable: true },
];
const files = {};
for (const name of fs.readdirSync(examples).sort()) {
  if (!/\.[jt]sx?$/.test(name)) continue;
  const code = fs.readFileSync(path.join(examples, name), 'utf8');
  files[name] = variants.map((options) => compiler.transform(code, { ...options, filename: name }));
}
const text = `${JSON.stringify(files, null, 1)}\n`;
if (outFile) fs.writeFileSync(outFile, text);
else process.stdout.write(text);

'use strict';
// The typings of the plugin subpaths, resolved through the package's exports as a user's
// TypeScript project would.
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

test('each plugin subpath has typings for its host', () => {
  const ts = require('typescript');
  const file = path.join(__dirname, 'fixtures', 'typings.mts');
  const program = ts.createProgram([file], {
    module: ts.ModuleKind.NodeNext,
    moduleResolution: ts.ModuleResolutionKind.NodeNext,
    target: ts.ScriptTarget.ES2022,
    strict: true,
    noEmit: true,
    skipLibCheck: true,
    types: [],
  });
  const diagnostics = ts.getPreEmitDiagnostics(program).map((d) => {
    const where = d.file ? `${path.basename(d.file.fileName)}:${d.file.getLineAndCharacterOfPosition(d.start).line + 1}: ` : '';
    return where + ts.flattenDiagnosticMessageText(d.messageText, '\n');
  });
  assert.deepEqual(diagnostics, []);
});

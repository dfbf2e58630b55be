'use strict';
// The benchmark's module joined from real-world files: each file must become a function body
// that keeps its code and drops only what a body cannot hold.
const test = require('node:test');
const assert = require('node:assert');
const ts = require('typescript');
const { functionBody } = require('../../bench/lib/assemble');

const body = (code) => functionBody(ts, ts.createSourceFile('a.tsx', code, ts.ScriptTarget.Latest, true, ts.ScriptKind.TSX), code);

test('module statements become the statements of a function body', () => {
  const cases = [
    ['import a from "a";\nexport const x = 1;', '\nconst x = 1;'],
    ['export default function () { return <a/>; }\nfoo();', 'const __default = function () { return <a/>; };\nfoo();'],
    ['export default class {}', 'const __default = class {};'],
    ['export default <div/>;', 'const __default = <div/>;'],
    ['export { a } from "b";\nexport * from "c";\nlet y;', '\nlet y;'],
    ['declare const z: number;\nnamespace N {}\nexport = q;', ''],
    ['@dec export class C {}', '@dec class C {}'],
    ['export default async function named() {}', 'async function named() {}'],
    ['/* lead */ export interface I {}', '/* lead */ interface I {}'],
  ];
  for (const [input, expected] of cases) assert.strictEqual(body(input), expected, input);
});

test('a smaller joined module is the start of the larger one, cut near the size asked for', () => {
  const files = Array.from({ length: 40 }, (_, i) => ({ file: `/c/f${i}.tsx`, code: `export const A${i} = () => <div id="a${i}">{${i}}</div>;\n` }));
  const { assembleModule } = require('../../bench/lib/assemble');
  const whole = assembleModule(files, '/c', 1e9, () => true);
  assert.strictEqual(whole.files, 40);
  const piece = Buffer.byteLength(whole.code) / 40;
  for (const share of [1 / 16, 1 / 4]) {
    const part = whole.prefix(Buffer.byteLength(whole.code) * share);
    assert.ok(whole.code.startsWith(part.code));
    assert.ok(Math.abs(Buffer.byteLength(part.code) - Buffer.byteLength(whole.code) * share) <= piece, `${share}: ${part.files} files`);
    assert.ok(parsesAsTsx(part.code));
  }
});

function parsesAsTsx(code) {
  return ts.createSourceFile('m.tsx', code, ts.ScriptTarget.Latest, false, ts.ScriptKind.TSX).parseDiagnostics.length === 0;
}

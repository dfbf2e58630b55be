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

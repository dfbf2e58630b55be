'use strict';
// The one JSX form SSR output does not compile, a namespace prefix that is no namespace and no
// compiler form, fails the call with its message, the "GenericFailure" code and its position.
const test = require('node:test');
const assert = require('node:assert');
const { unavailable, compile } = require('./harness');

const opts = { skip: unavailable || false };

function thrown(fn) {
  try {
    fn();
  } catch (err) {
    return err;
  }
  assert.fail('expected an error');
}

test('a namespace prefix without a meaning names itself and where it is', opts, () => {
  const NS = 'GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet';
  const rows = [
    // The failing construct is the text after the marker `@`, which the source does not keep.
    ['const a = <div @foo:bar="1"/>;', NS],
    ['const a = <div {...p} @data:x="1"/>;', NS],
    ['const a = <div><p><>x<i @x:y/></></p></div>;', NS],
    // Only the first failure is reported.
    ['const a = 1;\nconst b = <div @foo:bar="1"/>;\nconst c = <div x:y="1"/>;', NS],
  ];
  for (const [marked, message] of rows) {
    const at = marked.indexOf('@');
    const source = marked.replace('@', '');
    const lines = source.slice(0, at).split('\n');
    const line = lines.length;
    const column = lines[lines.length - 1].length;
    const err = thrown(() => compile(source));
    assert.strictEqual(err.message, message, source);
    assert.strictEqual(err.code, 'GenericFailure');
    assert.deepStrictEqual(err.loc, { line, column }, source);
  }
});

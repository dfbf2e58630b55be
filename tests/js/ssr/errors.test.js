'use strict';
// The JSX forms SSR output does not compile fail the call with their message, the
// "GenericFailure" code and the position of the construct that failed.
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

test('each unsupported form names itself and where it is', opts, () => {
  const NS = 'GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet';
  const rows = [
    // The failing construct is the text after the marker `@`, which the source does not keep.
    ['const a = <div><p/>@<>x</></div>;', 'GenericFailure, SSR fragments are not implemented in the AST-native milestone yet'],
    ['const a = <div @foo:bar="1"/>;', NS],
    ['const a = <div {...p} @xlink:href="#a"/>;', NS],
    ['const a = <div title=@<b/>/>;', 'GenericFailure, SSR JSX attribute values are not implemented in the AST-native milestone yet'],
    ['const a = <Comp @x:y="1"/>;', 'GenericFailure, SSR component namespace attributes are not implemented in the AST-native milestone yet'],
    ['const a = <Comp f=@<b/>/>;', 'GenericFailure, SSR component JSX attribute values are not implemented in the AST-native milestone yet'],
    // Only the first failure is reported.
    ['const a = 1;\nconst b = <div @foo:bar="1"/>;\nconst c = <Comp x:y="1"/>;', NS],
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

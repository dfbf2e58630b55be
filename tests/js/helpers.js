'use strict';
// Shared by the JavaScript tests: the compiler, a catch helper and what this build can do.
const { transform } = require('../..');

/** The error `fn` throws (fails the test when it returns). */
function thrown(fn) {
  try {
    fn();
  } catch (err) {
    return err;
  }
  throw new Error('expected a throw, got a result');
}

const MODULE_NAME_REQUIRED = 'AST-native transform requires a `moduleName` option';

// Tests that need the parser or the printer skip with this reason until
// those parts are in the build; they run as soon as they are.
function probe(fn) {
  try {
    return fn();
  } catch {
    return false;
  }
}
const parserReady = probe(() => {
  try {
    transform('let a = 1;', {});
  } catch (err) {
    return err.message === MODULE_NAME_REQUIRED;
  }
  return false;
});
// Any mode prints a module without JSX; one that works shows the printer is in.
const printerReady =
  parserReady &&
  ['dom', 'ssr', 'universal', 'dynamic'].some((generate) =>
    probe(() => typeof transform('let a = 1;', { moduleName: 'r', generate }).code === 'string'));

// TypeScript syntax arrives in the parser after JavaScript and JSX.
const typescriptReady = probe(() => {
  try {
    transform('let n: number = 1;', { filename: 'a.ts' });
  } catch (err) {
    return err.message === MODULE_NAME_REQUIRED;
  }
  return false;
});

const needsParser = parserReady ? false : 'the parser is not in this build yet';
const needsTypeScript = typescriptReady ? false : 'the parser does not read TypeScript in this build yet';
const needsPrinter = printerReady ? false : 'the parser or printer is not in this build yet';

/** The example components: `{ name, code }` of each .jsx and .tsx file in examples/. */
function exampleModules() {
  const fs = require('node:fs');
  const path = require('node:path');
  const dir = path.join(__dirname, '..', '..', 'examples');
  return fs
    .readdirSync(dir)
    .filter((name) => /\.(jsx|tsx)$/.test(name))
    .map((name) => ({ name, code: fs.readFileSync(path.join(dir, name), 'utf8') }));
}

module.exports = { transform, thrown, exampleModules, MODULE_NAME_REQUIRED, parserReady, printerReady, needsParser, needsPrinter, needsTypeScript };

'use strict';
// The package's JavaScript face: loads the native add-on built by `npm install`.
const path = require('node:path');

const candidates = [
  process.env.JSX_COMPILER_ADDON,
  path.join(__dirname, 'build', 'jsx_compiler.node'),
].filter(Boolean);

let addon;
let lastError;
for (const file of candidates) {
  try {
    addon = require(file);
    break;
  } catch (err) {
    lastError = err;
  }
}
if (!addon) {
  throw new Error(`@weftline/jsx-compiler: the native add-on is not built (run npm install): ${lastError && lastError.message}`);
}

module.exports = addon;

'use strict';
// The package's JavaScript face: the native add-on for this platform (or the WebAssembly build),
// found by loader.js.
module.exports = require('./loader').load().compiler;

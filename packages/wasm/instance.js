'use strict';
// Instantiates the compiled module under emnapi's Node-API and gives it the native add-on's API.
// Shared by the Node.js entry point (index.js) and the browser one (browser.js).
const { instantiateNapiModuleSync } = require('@emnapi/core');
const { getDefaultContext } = require('@emnapi/runtime');
const { WASI } = require('@tybys/wasm-util');

// The compiler's own message for input that exhausts the stack.
const NESTED_TOO_DEEPLY = 'The input is nested too deeply';

function instantiate(module) {
  const { instance, napiModule } = instantiateNapiModuleSync(module, {
    context: getDefaultContext(),
    // The C library's output streams are linked in but never written to.
    wasi: new WASI({ version: 'preview1' }),
    asyncWorkPoolSize: 0,
  });
  const stackPointer = instance.exports.__stack_pointer;
  return { exports: napiModule.exports, stackPointer, stackTop: stackPointer.value };
}

/** A thrown error as the native add-on would have raised it for a call the engine cut short. */
function cutShort(err) {
  let message;
  if (err instanceof RangeError) message = NESTED_TOO_DEEPLY;
  else if (String(err.message).includes('unreachable')) message = 'Out of memory while compiling';
  else message = `Internal error: ${err.message}`;
  const error = new Error(message);
  error.code = 'GenericFailure';
  return error;
}

/**
 * `{ transform }` over the compiled `module` (a WebAssembly.Module), with the native add-on's
 * arguments, results and errors.
 */
function createCompiler(module) {
  let current = instantiate(module);
  // Named and shaped like the native export (a Node-API function declares no parameters).
  function transform(...args) {
    const { exports, stackPointer, stackTop } = current;
    try {
      return exports.transform(...args);
    } catch (err) {
      // A failure the compiler reported returns normally through the binding, leaving the stack
      // where it was. A trap (an allocation that failed) or the engine's own stack running out
      // stops the module mid-call, with its stack and memory in use: a fresh instance serves
      // the next call.
      if (stackPointer.value === stackTop) throw err;
      current = instantiate(module);
      throw cutShort(err);
    }
  }
  return { transform };
}

module.exports = { createCompiler };

'use strict';
// Instantiates the compiled module under emnapi's Node-API and gives it the native add-on's API.
// Shared by the Node.js entry point (index.js) and the browser one (browser.js).
const { instantiateNapiModuleSync } = require('@emnapi/core');
const { getDefaultContext } = require('@emnapi/runtime');
const { WASI } = require('@tybys/wasm-util');

// The compiler's own message for input that exhausts the stack.
const NESTED_TOO_DEEPLY = 'The input is nested too deeply';

const NAPI_INVALID_ARG = 1;
const NAPI_STRING_EXPECTED = 3;
const encoder = new TextEncoder();
const NON_ASCII = /[^\0-\x7f]/;

/** Bytes of `text` in UTF-8, a lone surrogate counted as U+FFFD. */
function utf8Length(text) {
  // Source code is nearly always ASCII, which the engine's regular expressions find at once.
  if (!NON_ASCII.test(text)) return text.length;
  let n = text.length;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c < 0x80) continue;
    if (c < 0x800) n += 1;
    else if (c >= 0xd800 && c <= 0xdbff && (text.charCodeAt(i + 1) & 0xfc00) === 0xdc00) {
      n += 2;
      i++;
    } else n += 2;
  }
  return n;
}

/**
 * napi_get_value_string_utf8 written with the engine's encoder. emnapi's own goes a character
 * at a time through a DataView (a third of the module's time on real code) and pairs a lone
 * surrogate with whatever follows it; this one, like Node's, writes U+FFFD for it.
 */
function getValueStringUtf8(context, memory) {
  return (env, value, buf, bufSize, result) => {
    const envObject = context.envStore.get(env);
    if (!envObject) return NAPI_INVALID_ARG;
    if (!value) return envObject.setLastError(NAPI_INVALID_ARG);
    const text = context.handleStore.get(value).value;
    if (typeof text !== 'string') return envObject.setLastError(NAPI_STRING_EXPECTED);
    buf >>>= 0;
    bufSize >>>= 0;
    result >>>= 0;
    const view = new DataView(memory().buffer);
    if (!buf) {
      if (!result) return envObject.setLastError(NAPI_INVALID_ARG);
      view.setUint32(result, utf8Length(text), true);
    } else if (bufSize !== 0) {
      const { written } = encoder.encodeInto(text, new Uint8Array(view.buffer, buf, bufSize - 1));
      view.setUint8(buf + written, 0);
      if (result) view.setUint32(result, written, true);
    } else if (result) {
      view.setUint32(result, 0, true);
    }
    return envObject.clearLastError();
  };
}

function instantiate(module) {
  const context = getDefaultContext();
  let memory;
  const { instance, napiModule } = instantiateNapiModuleSync(module, {
    context,
    // The C library's output streams are linked in but never written to.
    wasi: new WASI({ version: 'preview1' }),
    asyncWorkPoolSize: 0,
    overwriteImports(imports) {
      imports.napi.napi_get_value_string_utf8 = getValueStringUtf8(context, () => memory);
      return imports;
    },
    beforeInit({ instance }) {
      memory = instance.exports.memory;
    },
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

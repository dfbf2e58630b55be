'use strict';
// Instantiates the compiled module under emnapi's Node-API and gives it the native add-on's API.
// Shared by the Node.js entry point (index.js) and the browser one (browser.js).
const { instantiateNapiModuleSync } = require('@emnapi/core');
const { createContext } = require('@emnapi/runtime');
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

// After a call that grew the module's memory past this, the instance is let go: linear memory
// never shrinks, and one very large input would otherwise hold its peak for the process's life.
const RETAINED_BYTES = 256 * 1024 * 1024;

/**
 * A Node-API context of the instance's own, so that letting the instance go frees everything it
 * held. A context registers a `beforeExit` listener in Node.js; `end()` removes it again.
 */
function ownContext() {
  const events = typeof process === 'object' && process && typeof process.listeners === 'function' ? process : null;
  const before = events ? events.listeners('beforeExit') : [];
  const context = createContext();
  const added = events ? events.listeners('beforeExit').filter((l) => !before.includes(l)) : [];
  const end = () => {
    context.destroy();
    for (const listener of added) events.removeListener('beforeExit', listener);
  };
  return { context, end };
}

function instantiate(module) {
  const { context, end } = ownContext();
  let memory;
  let envId = 0;
  const { instance, napiModule } = instantiateNapiModuleSync(module, {
    context,
    // The C library's output streams are linked in but never written to.
    wasi: new WASI({ version: 'preview1' }),
    asyncWorkPoolSize: 0,
    overwriteImports(imports) {
      imports.napi.napi_get_value_string_utf8 = getValueStringUtf8(context, () => memory);
      // The module sets its instance data once, while it registers: that names its environment.
      const setInstanceData = imports.napi.napi_set_instance_data;
      imports.napi.napi_set_instance_data = (env, ...rest) => {
        envId = env;
        return setInstanceData(env, ...rest);
      };
      return imports;
    },
    beforeInit({ instance }) {
      memory = instance.exports.memory;
    },
  });
  const stackPointer = instance.exports.__stack_pointer;
  const stackTop = stackPointer.value;
  return {
    exports: napiModule.exports,
    memory,
    /** True when the last call ended mid-way (the module's stack was left in use). */
    cutShort: () => stackPointer.value !== stackTop,
    /** Ends the instance's environment and context (its finalizers run), so nothing keeps it alive. */
    release() {
      stackPointer.value = stackTop;
      try {
        context.envStore.get(envId)?.dispose();
        end();
      } catch {
        // an instance cut short may fail here too; it is being dropped either way
      }
    },
  };
}

/** A thrown error as the native add-on would have raised it for a call the engine cut short. */
function cutShortError(err) {
  let message;
  if (err instanceof RangeError) message = NESTED_TOO_DEEPLY;
  else if (String(err.message).includes('unreachable')) message = 'Out of memory while compiling';
  else message = `Internal error: ${err.message}`;
  const error = new Error(message);
  error.code = 'GenericFailure';
  return error;
}

/**
 * `{ transform, transformAsync }` over the compiled `module` (a WebAssembly.Module), with the native add-on's
 * arguments, results and errors.
 */
function createCompiler(module) {
  let current = instantiate(module);
  // Named and shaped like the native export (a Node-API function declares no parameters).
  function transform(...args) {
    if (!current) current = instantiate(module);
    const instance = current;
    try {
      return instance.exports.transform(...args);
    } catch (err) {
      // A failure the compiler reported returns normally through the binding, leaving the stack
      // where it was. A trap (an allocation that failed) or the engine's own stack running out
      // stops the module mid-call, with its stack and memory in use: a fresh instance serves
      // the next call.
      if (!instance.cutShort()) throw err;
      current = null;
      throw cutShortError(err);
    } finally {
      if (current !== instance || instance.memory.buffer.byteLength > RETAINED_BYTES) {
        current = null;
        instance.release();
      }
    }
  }
  // The module runs on one thread: the promise form compiles on the caller's thread, so that both
  // forms give the same results, and the same errors (as rejections), as the native add-on's.
  function transformAsync(...args) {
    return new Promise((resolve) => resolve(transform(...args)));
  }
  return { transform, transformAsync };
}

module.exports = { createCompiler };

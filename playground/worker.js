// Compiles off the page's thread, so typing never waits for the compiler: one request at a
// time, answered with the code and map or the compiler's error.
import { init } from '../packages/wasm/browser.js';

const compiler = init(new URL('./jsx_compiler.wasm', self.location.href));

self.onmessage = async ({ data: { id, code, options } }) => {
  let transform;
  try {
    ({ transform } = await compiler);
  } catch (err) {
    self.postMessage({ id, fatal: `The compiler did not load: ${err.message}` });
    return;
  }
  const start = performance.now();
  try {
    const result = transform(code, options);
    self.postMessage({ id, code: result.code, map: result.map, ms: performance.now() - start });
  } catch (err) {
    self.postMessage({ id, error: { message: err.message, code: err.code, loc: err.loc }, ms: performance.now() - start });
  }
};

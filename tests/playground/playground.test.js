'use strict';
// The playground in headless Chromium: typing compiles in the worker to exactly what the
// package gives, a mode switch recompiles, broken JSX shows the error with its code frame and
// underline, the output cursor highlights its input span, and a shared link restores it all.
// Needs Chromium (CHROMIUM_PATH, or Debian's /usr/bin/chromium), playwright-core and the
// WebAssembly build; skips with the reason when one is missing. A screenshot goes to build/.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const chromiumPath = [process.env.CHROMIUM_PATH, '/usr/bin/chromium', '/usr/bin/chromium-browser'].find((p) => p && fs.existsSync(p));

function missing() {
  if (!chromiumPath) return 'no Chromium (install Debian chromium or set CHROMIUM_PATH)';
  try {
    require.resolve('playwright-core');
  } catch {
    return 'playwright-core is not installed';
  }
  if (!fs.existsSync(path.join(root, 'packages', 'wasm', 'jsx_compiler.wasm'))) return 'the WebAssembly build is missing (npm run build:wasm)';
  return false;
}
const skip = missing();
if (skip) console.log(`# playground browser test skipped: ${skip}`);

test('the playground compiles as you type, shows errors and source spans, and restores a shared link', { skip, timeout: 120000 }, async (t) => {
  const { chromium } = require('playwright-core');
  const { build, serve } = require('../../scripts/playground');
  const { transform } = require('../../packages/wasm');

  const site = await build(fs.mkdtempSync(path.join(os.tmpdir(), 'playground-site-')));
  const server = await serve(site);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'playground-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    // The sandbox needs a user namespace, which root does not get here.
    chromiumSandbox: !(process.getuid?.() === 0),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1280, height: 800 },
  });
  t.after(async () => {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(site, { recursive: true, force: true });
  });

  const page = context.pages()[0] ?? (await context.newPage());
  const pageErrors = [];
  page.on('pageerror', (err) => pageErrors.push(err.message));

  // What the page shows once the compile of its current text is in.
  const settled = async (p = page) => {
    await p.waitForFunction(() => {
      const pg = window.playground;
      return pg && document.body.dataset.compiled && !document.getElementById('output').classList.contains('stale');
    });
    return p.evaluate(() => ({
      input: window.playground.input(),
      output: window.playground.output(),
      state: window.playground.state(),
      error: document.getElementById('error').hidden ? null : document.getElementById('error').textContent,
      underline: [...document.querySelectorAll('#input .cm-error-underline')].map((e) => e.textContent).join(''),
      url: location.href,
    }));
  };
  // The page's own mapping from its state to compiler options.
  const { optionsOf } = await import('../../playground/state.mjs');
  const expected = (view) => {
    try {
      return { code: transform(view.input, optionsOf(view.state)).code };
    } catch (err) {
      return { error: err.message, loc: err.loc };
    }
  };
  // Replaces the input as a paste does: one input event, which the editor's bracket and tag
  // completion leave alone.
  const pasteInput = async (text) => {
    await page.click('#input .cm-content');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Delete');
    await page.keyboard.insertText(text);
  };

  await page.goto(base);
  const initial = await settled();
  assert.equal(initial.output, expected(initial).code, 'the example compiles on load');

  // A component pasted, then typed into key by key: each keystroke recompiles, and the output
  // is the package's own for the final text.
  await pasteInput('const Hello = (props) => <div class="greeting" onClick={props.onClick}>Hello {props.name}</div>;');
  await page.keyboard.press('End');
  for (let i = 0; i < '</div>;'.length; i++) await page.keyboard.press('ArrowLeft');
  await page.keyboard.type(', welcome back', { delay: 5 });
  let view = await settled();
  assert.equal(view.input, 'const Hello = (props) => <div class="greeting" onClick={props.onClick}>Hello {props.name}, welcome back</div>;');
  const typed = expected(view);
  assert.ok(typed.code, `the typed component compiles: ${typed.error} in ${JSON.stringify(view.input)}`);
  assert.equal(view.output, typed.code);
  assert.match(view.output, /_\$template\(`<div class=greeting>/);
  assert.equal(view.error, null);

  // The output cursor on `props.name` highlights where it came from in the input.
  const at = view.output.indexOf('props.name');
  assert.ok(at > 0, 'the output reads props.name');
  await page.evaluate((pos) => window.playground.outputView.dispatch({ selection: { anchor: pos + 1 } }), at);
  await page.waitForSelector('#input .cm-source-highlight');
  const highlighted = await page.$$eval('#input .cm-source-highlight', (els) => els.map((e) => e.textContent).join(''));
  assert.ok(highlighted.startsWith('props'), `the input span of props.name is highlighted, got ${JSON.stringify(highlighted)}`);

  // Every mode: the output, or while a mode is not built, the compiler's own error.
  for (const mode of ['ssr', 'universal', 'dynamic', 'dom']) {
    await page.selectOption('select[name=generate]', mode);
    view = await settled();
    assert.equal(view.state.generate, mode);
    const want = expected(view);
    if (want.code !== undefined) {
      assert.equal(view.output, want.code, `${mode} output`);
      assert.equal(view.error, null);
    } else {
      assert.ok(view.error && view.error.startsWith(want.error), `${mode} shows the compiler's error, got ${view.error}`);
    }
  }

  // Options reach the compiler too.
  await page.check('input[name=hydratable]');
  view = await settled();
  assert.equal(view.state.hydratable, true);
  assert.equal(view.output, expected(view).code);

  // Broken JSX: the message with its position, a code frame with a caret, and the offending
  // text underlined in the input.
  await pasteInput('const a = 1;\nconst b = <div>{a}</span>;\n');
  view = await settled();
  const broken = expected(view);
  assert.ok(broken.error && broken.loc, `the input fails to compile: ${JSON.stringify(broken)}`);
  assert.ok(view.error.startsWith(`${broken.error} (${broken.loc.line}:${broken.loc.column})`), view.error);
  assert.match(view.error, new RegExp(`> ${broken.loc.line} \\| const b = <div>`));
  assert.match(view.error, /\|\s+\^/);
  const line = view.input.split('\n')[broken.loc.line - 1];
  assert.ok(view.underline.length > 0 && line.slice(broken.loc.column).startsWith(view.underline), `underlined ${JSON.stringify(view.underline)} at ${broken.loc.column} of ${JSON.stringify(line)}`);
  fs.mkdirSync(path.join(root, 'build'), { recursive: true });
  await page.screenshot({ path: path.join(root, 'build', 'playground.png') });

  // Back to a compiling input, then open the page's link in a fresh page: same input, options
  // and output.
  await pasteInput('export const Box = <section id="box">{content()}</section>;');
  view = await settled();
  assert.equal(view.input, 'export const Box = <section id="box">{content()}</section>;');
  await page.waitForFunction((code) => location.hash.length > 1 && window.playground.state().code === code, view.input);
  await page.waitForTimeout(400);
  const link = await page.evaluate(() => location.href);
  const second = await context.newPage();
  await second.goto(link);
  const restored = await settled(second);
  assert.equal(restored.input, view.input);
  assert.deepEqual(restored.state, view.state);
  assert.equal(restored.output, view.output);
  assert.equal(await second.$eval('select[name=generate]', (s) => s.value), 'dom');
  assert.equal(await second.$eval('input[name=hydratable]', (c) => c.checked), true);

  assert.deepEqual(pageErrors, []);
});

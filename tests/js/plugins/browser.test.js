'use strict';
// The example app built with Vite, with the DOM test runtime as its runtime module, loaded in
// headless Chromium: the page shows the expected DOM, clicks update it, the console stays clean.
const test = require('node:test');
const assert = require('node:assert/strict');
const { EXAMPLES, BROWSER_RUNTIME, OPTIONS, tempDir } = require('./helpers');
const { reason, withPage } = require('./chromium');

test('the Vite-built example app runs in headless Chromium', { skip: reason, timeout: 60_000 }, async () => {
  const { build } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  const out = tempDir('browser');
  await build({
    root: EXAMPLES,
    configFile: false,
    logLevel: 'silent',
    plugins: [jsx(OPTIONS)],
    resolve: { alias: { 'my-runtime': BROWSER_RUNTIME } },
    build: { outDir: out, emptyOutDir: true, sourcemap: true },
  });

  await withPage(out, async ({ page, url, problems }) => {
    await page.goto(url);
    await page.waitForSelector('main h1');

    const text = (selector) => page.locator(selector).allTextContents();
    assert.deepEqual(await text('h2'), ['Counter', 'Tasks']);
    assert.deepEqual(await text('.counter output'), ['1']);
    assert.deepEqual(await text('li.task'), ['Try jsxc', 'Read the README']);
    assert.deepEqual(await text('li.done'), ['Read the README']);
    assert.deepEqual(await text('nav button.active'), ['All']);
    assert.deepEqual(await text('.left'), ['1 left']);

    // Delegated clicks: the counter counts, a task toggles, a filter narrows the list.
    await page.click('.counter button');
    await page.click('.counter button');
    assert.deepEqual(await text('.counter output'), ['3']);
    assert.match((await text('.hint'))[0], /Clicked 3 times, up to 10\./);
    await page.click('li.task >> text=Try jsxc');
    assert.deepEqual(await text('li.done'), ['Try jsxc', 'Read the README']);
    assert.deepEqual(await text('.left'), ['0 left']);
    await page.click('nav button >> text=Open');
    assert.deepEqual(await text('nav button.active'), ['Open']);
    assert.deepEqual(await text('li.task'), []);

    // The form's submit handler and the ref: a new task appears.
    await page.click('nav button >> text=All');
    await page.fill('form input', 'Write the report');
    await page.click('form button[type=submit]');
    assert.deepEqual(await text('li.task'), ['Try jsxc', 'Read the README', 'Write the report']);
    assert.equal(await page.inputValue('form input'), '');

    // The conditional panel goes away with its checkbox and comes back.
    await page.click('label input[type=checkbox]');
    assert.deepEqual(await text('h2'), ['Counter']);
    await page.click('label input[type=checkbox]');
    assert.deepEqual(await text('h2'), ['Counter', 'Tasks']);

    assert.deepEqual(problems, []);
  });
});

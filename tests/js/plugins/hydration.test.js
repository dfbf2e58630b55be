'use strict';
// The example app built once by Vite for both environments with `hydratable`: the server bundle
// renders the page with the SSR test runtime, and headless Chromium hydrates that HTML with the
// client bundle on the DOM test runtime. The elements of the server's HTML are marked before the
// app's script may run; after hydration the same elements make up the page (none is created),
// the page equals a client-only render of the app, clicks update it and the console stays clean.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { EXAMPLES, BROWSER_RUNTIME, SERVER_RUNTIME, OPTIONS, tempDir } = require('./helpers');
const { reason, withPage } = require('./chromium');

/** Each environment's runtime module: the SSR test runtime on the server, the DOM one in the browser. */
const runtimes = {
  name: 'test-runtimes',
  enforce: 'pre',
  resolveId(id) {
    if (id !== OPTIONS.moduleName) return null;
    return this.environment.config.consumer === 'server' ? SERVER_RUNTIME : BROWSER_RUNTIME;
  },
};

/** The page's subtree in the browser, node by node: texts and comments apart, attributes sorted, keys left out. */
function pageShape(selector) {
  const shape = (node) =>
    [...node.childNodes].map((child) => {
      if (child.nodeType !== 1) return `${child.nodeName} ${JSON.stringify(child.data)}`;
      const attributes = [...child.attributes].filter((a) => a.name !== 'data-hk').map((a) => `${a.name}=${JSON.stringify(a.value)}`);
      return { [child.localName]: attributes.sort(), children: shape(child) };
    });
  const root = document.querySelector(selector);
  const now = [...root.querySelectorAll('*')];
  // The checkbox keeps the `checked` attribute the server wrote; the client sets the property.
  const page = root.cloneNode(true);
  const checkbox = page.querySelector('label input');
  const serverChecked = checkbox.getAttribute('checked');
  checkbox.removeAttribute('checked');
  return {
    created: now.filter((el) => !globalThis.serverElements.has(el)).map((el) => el.localName),
    count: now.length,
    serverChecked,
    page: shape(page),
    clientOnly: shape(globalThis.renderClientOnly()),
  };
}

test('the server-rendered example app hydrates in headless Chromium', { skip: reason, timeout: 60_000 }, async () => {
  const { createBuilder } = await import('vite');
  const { default: jsx } = await import('@weftline/jsx-compiler/vite');
  const out = tempDir('hydrate');
  const client = path.join(out, 'client');
  const server = path.join(out, 'server');
  const builder = await createBuilder({
    root: EXAMPLES,
    configFile: false,
    logLevel: 'silent',
    plugins: [jsx({ ...OPTIONS, hydratable: true }), runtimes],
    builder: {},
    environments: {
      client: { build: { outDir: client, emptyOutDir: true } },
      ssr: {
        build: {
          outDir: server,
          emptyOutDir: true,
          ssr: path.join(EXAMPLES, 'server.jsx'),
          rolldownOptions: { output: { entryFileNames: 'server.mjs' } },
        },
      },
    },
  });
  await builder.buildApp();

  // The server's page: the app's HTML inside the root element of the built index.html.
  const { renderPage } = await import(pathToFileURL(path.join(server, 'server.mjs')).href);
  const html = renderPage();
  assert.match(html, /^<main data-hk="0">.*<li data-hk="9" class="task done">Read the README<\/li>/);
  const index = path.join(client, 'index.html');
  const shell = fs.readFileSync(index, 'utf8');
  assert.ok(shell.includes('<div id="root"></div>'), 'the built page has an empty root');
  fs.writeFileSync(index, shell.replace('<div id="root"></div>', `<div id="root">${html}</div>`));

  await withPage(client, async ({ page, url, problems }) => {
    // The app's script is held back until every element of the parsed server HTML is marked.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route('**/assets/*.js', async (route) => {
      await held;
      await route.continue();
    });
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => document.readyState === 'interactive');
    const marked = await page.evaluate(() => {
      const elements = document.querySelectorAll('#root *');
      globalThis.serverElements = new WeakSet(elements);
      return { count: elements.length, hydrated: typeof globalThis.renderClientOnly === 'function' };
    });
    assert.deepEqual(marked, { count: html.match(/<[a-z]/g).length, hydrated: false }, 'the parsed server HTML, not yet hydrated');
    release();
    await page.waitForLoadState('load');

    const after = await page.evaluate(pageShape, '#root');
    assert.deepEqual(after.created, [], 'no element is created');
    assert.equal(after.count, marked.count, 'every server element is in the page');
    assert.equal(after.serverChecked, '', 'the server wrote `checked` on the checkbox');
    assert.deepEqual(after.page, after.clientOnly, 'the page equals a client-only render');

    // The handlers are on the server's elements: clicks update the page in place.
    const text = (selector) => page.locator(selector).allTextContents();
    await page.click('.counter button');
    await page.click('.counter button');
    assert.deepEqual(await text('.counter output'), ['3']);
    assert.match((await text('.hint'))[0], /Clicked 3 times, up to 10\./);
    await page.click('nav button >> text=Done');
    assert.deepEqual(await text('nav button.active'), ['Done']);
    assert.deepEqual(await text('li.task'), ['Read the README']);
    await page.click('label input[type=checkbox]');
    assert.deepEqual(await text('h2'), ['Counter']);
    const kept = await page.evaluate(() =>
      ['main', '.counter button', '.counter output', 'label input'].every((s) => globalThis.serverElements.has(document.querySelector(s))),
    );
    assert.ok(kept, 'the updated elements are the server\'s');

    assert.deepEqual(problems, []);
  });
});

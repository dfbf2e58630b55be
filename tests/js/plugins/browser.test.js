'use strict';
// The example app built with Vite, with the DOM test runtime as its runtime module, loaded in
// headless Chromium: the page shows the expected DOM, clicks update it, the console stays clean.
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { EXAMPLES, BROWSER_RUNTIME, OPTIONS, skip, tempDir } = require('./helpers');

/** The Chromium binary: $CHROMIUM_PATH, or the first of the usual names on PATH. */
function findChromium() {
  if (process.env.CHROMIUM_PATH) return fs.existsSync(process.env.CHROMIUM_PATH) ? process.env.CHROMIUM_PATH : null;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome-stable', 'google-chrome']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  return null;
}

const chromium = findChromium();
const reason = skip || (chromium ? false : 'no Chromium found (install the chromium package or set CHROMIUM_PATH)');
if (!skip && !chromium) console.log(`browser test skipped: ${reason}`);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.map': 'application/json' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const target = file.endsWith(path.sep) ? path.join(file, 'index.html') : file;
    if (!target.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(target, (err, data) => {
      if (err) res.writeHead(404).end();
      else res.writeHead(200, { 'content-type': TYPES[path.extname(target)] || 'application/octet-stream' }).end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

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

  const { chromium: launcher } = require('playwright-core');
  const args = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'jsx-plugin-profile-'));
  const server = await serve(out);
  let browser;
  try {
    // A persistent context on a fresh profile folder: nothing of an earlier run is reused.
    browser = await launcher.launchPersistentContext(profile, { executablePath: chromium, headless: true, args });
    const page = await browser.newPage();
    const problems = [];
    page.on('console', (msg) => {
      if (msg.type() === 'error' || msg.type() === 'warning') problems.push(`console ${msg.type()}: ${msg.text()}`);
    });
    page.on('pageerror', (err) => problems.push(`page error: ${err.message}`));
    page.on('requestfailed', (req) => problems.push(`request failed: ${req.url()}`));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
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
  } finally {
    if (browser) await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

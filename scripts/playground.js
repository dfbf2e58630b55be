#!/usr/bin/env node
// The playground: `build [DIR]` writes the static site (default playground/dist/: the page, its
// two bundles and the WebAssembly module), which any static host serves as it is; `serve
// [--port=N]` builds it and serves it on localhost (npm run playground).
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const root = path.resolve(__dirname, '..');
const source = path.join(root, 'playground');
const wasmFile = path.join(root, 'packages', 'wasm', 'jsx_compiler.wasm');

async function build(outDir = path.join(source, 'dist')) {
  if (!fs.existsSync(wasmFile)) throw new Error('packages/wasm/jsx_compiler.wasm is not built: run npm run build:wasm');
  const esbuild = require('esbuild');
  fs.rmSync(outDir, { recursive: true, force: true });
  fs.mkdirSync(outDir, { recursive: true });
  await esbuild.build({
    entryPoints: { main: path.join(source, 'main.js'), worker: path.join(source, 'worker.js') },
    outdir: outDir,
    bundle: true,
    minify: true,
    format: 'iife',
    platform: 'browser',
    target: ['chrome91', 'firefox89', 'safari16'],
    // The module's loader names Node's modules only on paths a browser never takes.
    external: ['node:*', 'fs', 'path', 'worker_threads'],
    logLevel: 'warning',
  });
  for (const file of ['index.html', 'style.css']) fs.copyFileSync(path.join(source, file), path.join(outDir, file));
  fs.copyFileSync(wasmFile, path.join(outDir, 'jsx_compiler.wasm'));
  return outDir;
}

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
};

/** Serves `dir` on 127.0.0.1 (`port` 0 picks a free one); resolves to the listening server. */
function serve(dir, port = 0) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const name = decodeURIComponent(url.pathname) === '/' ? 'index.html' : decodeURIComponent(url.pathname).slice(1);
    const file = path.resolve(dir, name);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'content-type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, { 'content-type': TYPES[path.extname(file)] ?? 'application/octet-stream', 'cache-control': 'no-cache' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

async function main(argv) {
  const [command = 'serve', ...rest] = argv;
  if (command === 'build') {
    const dir = await build(rest[0] ? path.resolve(rest[0]) : undefined);
    console.log(`wrote ${path.relative(process.cwd(), dir) || '.'}`);
  } else if (command === 'serve') {
    const port = Number((rest.find((a) => a.startsWith('--port=')) ?? '--port=5180').slice(7));
    const server = await serve(await build(), port);
    console.log(`playground at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  } else {
    throw new Error(`unknown command ${command}: build [DIR] or serve [--port=N]`);
  }
}

if (require.main === module) {
  main(process.argv.slice(2)).catch((err) => {
    console.error(`playground: ${err.message}`);
    process.exit(1);
  });
}

module.exports = { build, serve };

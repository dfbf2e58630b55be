#!/usr/bin/env node
// `npm run package`: builds the add-on for every platform (scripts/targets.js) and writes the
// installable tarballs of the main package and of each platform package into dist/.
//
//   --targets=a,b       only these platforms (default: all)
//   --no-build          pack the add-ons already in packages/<target>/
//   --reuse-build=DIR   linux-x64-gnu only: take DIR/jsx_compiler.node (a checkout's own
//                       build links the add-on the same way) instead of building it again
//   --out=DIR           where the tarballs go (default: dist/)
//   --jobs=N            parallel compile jobs per target
'use strict';
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const targets = require('./targets');

const { root, distDir, TARGETS } = targets;
const mainManifest = require('../package.json');

function parseArgs(argv) {
  const opts = {
    targets: TARGETS.map((t) => t.name),
    build: true,
    reuseBuild: null,
    out: path.join(root, 'dist'),
    jobs: Math.max(1, Math.min(os.availableParallelism?.() ?? os.cpus().length, 16)),
  };
  for (const arg of argv) {
    if (arg.startsWith('--targets=')) opts.targets = arg.slice(10).split(',').filter(Boolean);
    else if (arg === '--no-build') opts.build = false;
    else if (arg.startsWith('--reuse-build=')) opts.reuseBuild = path.resolve(arg.slice(14));
    else if (arg.startsWith('--out=')) opts.out = path.resolve(arg.slice(6));
    else if (arg.startsWith('--jobs=')) opts.jobs = Number(arg.slice(7));
    else throw new Error(`unknown argument ${arg}`);
  }
  for (const name of opts.targets) {
    if (!TARGETS.some((t) => t.name === name)) throw new Error(`unknown target ${name}`);
  }
  if (opts.reuseBuild && (opts.targets.length !== 1 || opts.targets[0] !== 'linux-x64-gnu')) {
    throw new Error('--reuse-build takes the host build: use it with --targets=linux-x64-gnu');
  }
  return opts;
}

function nodeApiIncludeDir() {
  return require('node-api-headers').include_dir;
}

/// Configures and builds one target's add-on in build-dist/<target>/; returns the binary.
function buildTarget(target, jobs) {
  targets.ensureApt(target.apt);
  const buildDir = path.join(distDir, target.name);
  const args = [
    '-S', root, '-B', buildDir,
    `-DCMAKE_TOOLCHAIN_FILE=${path.join(root, 'cmake', 'toolchains', `${target.name}.cmake`)}`,
    '-DCMAKE_BUILD_TYPE=Release',
    `-DNODE_API_INCLUDE_DIR=${nodeApiIncludeDir()}`,
    '-DJSX_BUILD_TESTS=OFF',
    '-DJSX_PORTABLE_ADDON=ON',
  ];
  if (target.toolchain === 'zig') args.push(`-DZIG=${targets.zigExecutable()}`);
  execFileSync('cmake', args, { stdio: ['ignore', 'ignore', 'inherit'] });
  execFileSync('cmake', ['--build', buildDir, '--target', 'jsx_addon', '--parallel', String(jobs)], {
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  return path.join(buildDir, 'jsx_compiler.node');
}

function writeJson(file, value) {
  fs.writeFileSync(file, `${JSON.stringify(value, null, 2)}\n`);
}

function npmPack(dir, out) {
  const result = execFileSync('npm', ['pack', '--json', '--ignore-scripts', '--pack-destination', out], {
    cwd: dir,
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [info] = JSON.parse(result);
  return { file: path.join(out, info.filename), size: info.size, unpackedSize: info.unpackedSize };
}

/// The published package.json: the checkout's, with the platform packages as optional
/// dependencies and without what only a checkout uses. The checkout cannot list them itself:
/// until they are published, `npm ci` would find its lockfile out of step with package.json.
function publishedManifest(manifest) {
  const published = { ...manifest };
  delete published.devDependencies;
  // No install-time script at all: the add-on comes prebuilt. `build` stays, for building from
  // source where no prebuilt add-on fits (`npm explore <package> -- npm run build`).
  published.scripts = { build: manifest.scripts.build };
  published.optionalDependencies = { ...(manifest.optionalDependencies || {}), ...targets.expectedOptionalDependencies(manifest.version) };
  return published;
}

/// Copies what `npm pack` would take from the checkout into build-dist/main/, with the
/// published package.json, and packs that.
function packMain(out) {
  const listing = execFileSync('npm', ['pack', '--dry-run', '--json', '--ignore-scripts'], {
    cwd: root,
    encoding: 'utf8',
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const stage = path.join(distDir, 'main');
  fs.rmSync(stage, { recursive: true, force: true });
  for (const { path: file } of JSON.parse(listing)[0].files) {
    fs.mkdirSync(path.dirname(path.join(stage, file)), { recursive: true });
    fs.copyFileSync(path.join(root, file), path.join(stage, file));
  }
  writeJson(path.join(stage, 'package.json'), publishedManifest(mainManifest));
  return npmPack(stage, out);
}

function main() {
  const opts = parseArgs(process.argv.slice(2));
  fs.mkdirSync(opts.out, { recursive: true });
  const packed = [];
  const failed = [];
  for (const name of opts.targets) {
    const target = TARGETS.find((t) => t.name === name);
    const pkgDir = path.join(root, 'packages', name);
    const release = path.join(pkgDir, 'jsx_compiler.node');
    fs.mkdirSync(pkgDir, { recursive: true });
    writeJson(path.join(pkgDir, 'package.json'), targets.platformManifest(target));
    // Packed from a copy, so that a reused checkout build never takes the release binary's place.
    const stage = path.join(distDir, 'pack', name);
    fs.rmSync(stage, { recursive: true, force: true });
    fs.mkdirSync(stage, { recursive: true });
    fs.copyFileSync(path.join(pkgDir, 'package.json'), path.join(stage, 'package.json'));
    const staged = path.join(stage, 'jsx_compiler.node');
    try {
      if (opts.reuseBuild) {
        fs.copyFileSync(path.join(opts.reuseBuild, 'jsx_compiler.node'), staged);
        // The checkout's build keeps its symbol table; a release binary does not.
        execFileSync('strip', ['--strip-all', staged]);
      } else {
        if (opts.build) {
          console.error(`== building ${name}`);
          fs.copyFileSync(buildTarget(target, opts.jobs), release);
        }
        if (!fs.existsSync(release)) throw new Error(`${release} is missing`);
        fs.copyFileSync(release, staged);
      }
    } catch (err) {
      console.error(`${name}: not packed: ${err.message}`);
      failed.push(name);
      continue;
    }
    packed.push({ name: targets.packageName(target), ...npmPack(stage, opts.out) });
  }
  packed.push({ name: mainManifest.name, ...packMain(opts.out) });
  // The WebAssembly package is built by its own script; it is packed here once it is built.
  const wasmDir = path.join(root, 'packages', 'wasm');
  if (fs.existsSync(path.join(wasmDir, 'package.json'))) {
    const wasm = JSON.parse(fs.readFileSync(path.join(wasmDir, 'package.json'), 'utf8'));
    if (fs.existsSync(path.join(wasmDir, wasm.main || 'index.js'))) packed.push({ name: wasm.name, ...npmPack(wasmDir, opts.out) });
    else console.error(`${wasm.name}: not built, not packed`);
  }
  for (const p of packed) console.log(`${path.relative(process.cwd(), p.file)}  ${(p.size / 1024).toFixed(0)} KiB packed, ${(p.unpackedSize / 1024).toFixed(0)} KiB unpacked`);
  if (failed.length) {
    console.error(`not built: ${failed.join(', ')}`);
    process.exit(1);
  }
}

if (require.main === module) {
  try {
    main();
  } catch (err) {
    console.error(`package: ${err.message}`);
    process.exit(1);
  }
}

module.exports = { publishedManifest };

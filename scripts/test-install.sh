#!/usr/bin/env bash
# Installs the package as a user would, with no compiler in reach: packs the main package and the
# linux-x64-gnu package (from the checkout's own build, BUILD_DIR, default build/), installs both
# offline with install scripts off into a fresh folder whose PATH holds only node and npm, then
# checks that `require` and `jsxc` there give the checkout's output byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=${BUILD_DIR:-build}

work=$(mktemp -d "${TMPDIR:-/tmp}/jsx-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
node scripts/package.js --targets=linux-x64-gnu --reuse-build="$build_dir" --out="$work/tarballs" >/dev/null
main_tgz=$(ls "$work"/tarballs/weftline-jsx-compiler-[0-9]*.tgz)
platform_tgz=$(ls "$work"/tarballs/weftline-jsx-compiler-linux-x64-gnu-*.tgz)

# The published manifest: no install-time script, the platform packages as exact optional deps.
tar -xzOf "$main_tgz" package/package.json | node -e '
  const m = JSON.parse(require("fs").readFileSync(0, "utf8"));
  const bad = ["preinstall", "install", "postinstall"].filter((s) => m.scripts && m.scripts[s]);
  if (bad.length) throw new Error(`published package has ${bad}`);
  const want = `${m.name}-linux-x64-gnu`;
  if (m.optionalDependencies?.[want] !== m.version) throw new Error(`${want} is not an exact optional dependency`);'

# The packed add-on loads on every glibc Node supports: nothing newer than GLIBC_2.28, no C++
# runtime of the machine's, nothing exported but the module entry point.
tar -xzOf "$platform_tgz" package/jsx_compiler.node > "$work/addon.node"
objdump -T "$work/addon.node" | node -e '
  const lines = require("fs").readFileSync(0, "utf8").split("\n");
  const versions = lines.map((l) => (l.match(/\((GLIBC[A-Z]*_[\d.]+|CXXABI_[\d.]+)\)/) || [])[1]).filter(Boolean);
  const newer = versions.filter((v) => /^GLIBC_/.test(v)).filter((v) => {
    const [a, b] = v.slice(6).split(".").map(Number);
    return a > 2 || (a === 2 && b > 28);
  });
  const cxx = versions.filter((v) => !/^GLIBC_/.test(v));
  const exported = lines.filter((l) => /\.text/.test(l) && !/\*UND\*/.test(l)).map((l) => l.trim().split(/\s+/).pop());
  const bad = [...new Set([...newer, ...cxx])];
  if (bad.length) throw new Error(`the add-on imports ${bad.join(", ")}`);
  if (exported.join() !== "napi_register_module_v1") throw new Error(`the add-on exports ${exported.join(", ")}`);'

# A PATH of node and npm alone.
mkdir -p "$work/bin" "$work/app"
ln -s "$(command -v node)" "$work/bin/node"
ln -s "$(readlink -f "$(command -v npm)")" "$work/bin/npm"
sandbox() { env -i HOME="$HOME" PATH="$work/bin" "$@"; }
for tool in c++ g++ gcc cc clang cmake make; do
  if sandbox /bin/sh -c "command -v $tool" >/dev/null 2>&1; then echo "$tool is reachable in the install's PATH" >&2; exit 1; fi
done

# The package's own dependencies (the plugins' unplugin and picomatch) come from the registry
# like any package's: one ordinary install brings them into npm's cache first, so that the
# install under test runs offline.
mkdir -p "$work/warm"
(cd "$work/warm" && echo '{ "name": "warm", "version": "1.0.0", "private": true }' > package.json &&
  npm install --ignore-scripts --no-audit --no-fund --loglevel=error "$main_tgz" "$platform_tgz" >/dev/null)

cd "$work/app"
echo '{ "name": "app", "version": "1.0.0", "private": true }' > package.json
sandbox "$work/bin/npm" install --offline --ignore-scripts --no-audit --no-fund --loglevel=error \
  "$main_tgz" "$platform_tgz"
installed=node_modules/@weftline/jsx-compiler
test -f node_modules/@weftline/jsx-compiler-linux-x64-gnu/jsx_compiler.node
if [ -e "$installed/build" ]; then echo "the installed package has a build/ folder" >&2; exit 1; fi

# The API: every example, every variant, against the checkout's build.
(cd "$root" && node scripts/examples-output.js) > "$work/expected.json"
sandbox "$work/bin/node" "$root/scripts/examples-output.js" @weftline/jsx-compiler > "$work/installed.json"
cmp "$work/expected.json" "$work/installed.json"

# The command line: a folder with maps, and one file to standard output (an inline map), run in
# two folders of the same shape so that the maps' relative paths agree.
mkdir -p "$work/ref"
cp -r "$root/examples" "$work/app/examples"
cp -r "$root/examples" "$work/ref/examples"
sandbox node_modules/.bin/jsxc --config examples/jsxc.config.json -d out examples
sandbox node_modules/.bin/jsxc --module-name my-runtime examples/counter.jsx > one.js
(cd "$work/ref" && node "$root/bin/jsxc.js" --config examples/jsxc.config.json -d out examples &&
  node "$root/bin/jsxc.js" --module-name my-runtime examples/counter.jsx > one.js)
diff -r "$work/ref/out" out
cmp "$work/ref/one.js" one.js

echo "install without a compiler: $(ls out | wc -l) files, require and jsxc identical to the checkout's build"

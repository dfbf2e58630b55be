#!/usr/bin/env bash
# Runs the C++ unit tests and the JavaScript tests against a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan). Node itself is not instrumented, so the ASan runtime
# is preloaded and index.js is pointed at the sanitized add-on.
#
#   scripts/test-asan.sh [--no-build] [--js-only] [node --test arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${JSX_ASAN_BUILD_DIR:-$root/build-asan}

build_it=1
cxx_tests=1
while [ $# -gt 0 ]; do
  case "$1" in
    --no-build) build_it=0; shift ;;
    --js-only) cxx_tests=0; shift ;;
    *) break ;;
  esac
done

if [ $build_it -eq 1 ]; then
  node scripts/build.js --sanitize --build-dir="$build"
fi

addon="$build/jsx_compiler.node"
if [ ! -f "$addon" ]; then
  echo "test-asan: $addon not built" >&2
  exit 1
fi

# The runtime that matches the compiler the add-on was built with.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
case "$("$cxx" --version | head -n 1)" in
  *clang*) runtime=$("$cxx" -print-file-name="libclang_rt.asan-$(uname -m).so") ;;
  *) runtime=$("$cxx" -print-file-name=libasan.so) ;;
esac
if [ ! -f "$runtime" ]; then
  echo "test-asan: ASan runtime not found for $cxx" >&2
  exit 1
fi

failed=0
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ $cxx_tests -eq 1 ]; then
  echo "== unit tests (ASan, UBSan)"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
    ctest --test-dir "$build" --output-on-failure || failed=1
fi

tests=("$@")
if [ ${#tests[@]} -eq 0 ]; then
  # The bundler and browser tests run third-party native code and a browser under the preloaded
  # runtime; what they compile is covered by the other tests.
  mapfile -t tests < <(find tests/js -name '*.test.js' -not -path 'tests/js/plugins/*' | sort)
fi
echo "== JavaScript tests against $addon (ASan runtime $runtime preloaded)"
# Node's own allocations outlive the process on purpose: leaks are checked by the unit tests.
# A small quarantine keeps RSS measurements meaningful.
LD_PRELOAD="$runtime" \
ASAN_OPTIONS=${JS_ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:quarantine_size_mb=16:alloc_dealloc_mismatch=0} \
WEFTLINE_JSX_BINARY="$addon" \
JSX_COMPILER_SANITIZED=1 \
  node --test "${tests[@]}" || failed=1

exit $failed

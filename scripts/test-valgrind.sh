#!/usr/bin/env bash
# Runs a sample of the C++ unit tests under Valgrind memcheck: one shard of GoogleTest's
# round-robin split of every test (a different shard with VALGRIND_SHARD), without the deep- and
# long-input tests, which measure the stack and the clock rather than memory use.
#
#   scripts/test-valgrind.sh [BUILD_DIR]     (default build; built with scripts/build.js if absent)
# Environment: VALGRIND_SHARDS (default 4), VALGRIND_SHARD (default 0), VALGRIND_FILTER (extra
# --gtest_filter, default all).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if ! command -v valgrind >/dev/null 2>&1; then
  echo "test-valgrind: valgrind is not installed (apt-get install valgrind)" >&2
  exit 1
fi
if [ ! -x "$build/unit_tests" ]; then
  node scripts/build.js --build-dir="$build"
fi

filter="${VALGRIND_FILTER:-*}:-DeepInput.*:LongInput.*"
echo "== valgrind memcheck: shard ${VALGRIND_SHARD:-0} of ${VALGRIND_SHARDS:-4}, filter $filter"
GTEST_TOTAL_SHARDS=${VALGRIND_SHARDS:-4} GTEST_SHARD_INDEX=${VALGRIND_SHARD:-0} \
  valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --num-callers=30 --quiet \
    "$build/unit_tests" --gtest_brief=1 --gtest_filter="$filter"

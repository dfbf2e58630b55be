#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs each for SECONDS. Seeds come from ../shared/corpora when present, written to a temporary
# directory (never into the repository). Exits non-zero when any target finds a crash; the
# crashing input is kept under the artifacts directory and printed in base64.
#
#   fuzz/run.sh SECONDS [TARGET...]
#
# Environment: FUZZ_BUILD_DIR (default build-fuzz), FUZZ_ARTIFACTS (default $FUZZ_BUILD_DIR/crashes),
# FUZZ_JOBS (build parallelism, default 4), FUZZ_PARALLEL (run the targets at the same time),
# FUZZ_FORKS (libFuzzer -fork=N per target, going on after crashes; default off), FUZZ_SEEDS
# (seed files per target, default 3000), FUZZ_CORPUS_DIR (keep the grown corpus in DIR/<target>
# across runs instead of a temporary directory). Logs are kept in $FUZZ_BUILD_DIR/logs.
set -euo pipefail

if [ $# -lt 1 ] || ! [[ "$1" =~ ^[0-9]+$ ]]; then
  echo "usage: fuzz/run.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift

root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
artifacts=${FUZZ_ARTIFACTS:-$build/crashes}
clangxx=${FUZZ_CXX:-clang++}

if ! command -v "$clangxx" >/dev/null 2>&1; then
  echo "fuzz: $clangxx not found" >&2
  exit 2
fi

echo "== fuzz: building into $build"
cmake -S "$root" -B "$build" \
  -DCMAKE_CXX_COMPILER="$clangxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" \
  -DJSX_BUILD_FUZZ=ON -DJSX_SANITIZE=ON \
  -DJSX_BUILD_TESTS=OFF -DJSX_BUILD_ADDON=OFF >/dev/null
cmake --build "$build" --parallel "${FUZZ_JOBS:-4}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/*_fuzzer.cpp; do
    name=$(basename "$src" .cpp)
    targets+=("$name")
  done
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/jsx-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
touch "$work/started"

# Fuzzes one target; returns non-zero when it failed or kept a crashing input.
fuzz_one() {
  local target=$1 short=${1%_fuzzer}
  local bin="$build/$target" seeds="$work/${1%_fuzzer}-seeds" corpus
  if [ ! -x "$bin" ]; then
    echo "fuzz: no target $target in $build" >&2
    return 1
  fi
  if [ -n "${FUZZ_CORPUS_DIR:-}" ]; then
    corpus="$FUZZ_CORPUS_DIR/$short"
  else
    corpus="$work/$short-corpus"
  fi
  mkdir -p "$seeds" "$corpus" "$artifacts/$short" "$build/logs"
  node "$root/fuzz/seeds.js" --target="$short" --count="${FUZZ_SEEDS:-3000}" "$seeds"
  # Regression inputs seed every run too: the faults they once showed stay covered.
  if [ -d "$root/fuzz/regressions/$short" ]; then
    cp "$root/fuzz/regressions/$short"/* "$seeds"/ 2>/dev/null || true
  fi

  local args=(
    -max_total_time="$seconds"
    -max_len=16384
    -timeout=25
    -rss_limit_mb=3072
    -dict="$root/fuzz/js.dict"
    -artifact_prefix="$artifacts/$short/"
    -print_final_stats=1
  )
  if [ -n "${FUZZ_FORKS:-}" ]; then
    # Fork mode keeps going after a crash, so one run collects several distinct faults.
    args+=(-fork="$FUZZ_FORKS" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  echo "== fuzz: $target for ${seconds}s"
  local log="$build/logs/$short.log" rc=0
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    "$bin" "${args[@]}" "$corpus" "$seeds" >"$log" 2>&1 || rc=$?
  local kept
  kept=$(find "$artifacts/$short" -type f -newer "$work/started")
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|INFO: seed corpus)' "$log" |
    sed "s/^/$short: /" || true
  if [ $rc -ne 0 ] || [ -n "$kept" ]; then
    echo "fuzz: $target FAILED (exit $rc); log $log ends:"
    tail -n 60 "$log"
    for crash in $kept; do
      echo "fuzz: kept input $crash (base64 below)"
      base64 -w 0 "$crash"
      echo
    done
    return 1
  fi
}

failed=0
if [ -n "${FUZZ_PARALLEL:-}" ]; then
  pids=()
  for target in "${targets[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  for target in "${targets[@]}"; do fuzz_one "$target" || failed=1; done
fi

exit $failed

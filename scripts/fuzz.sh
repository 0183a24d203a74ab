#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang (libFuzzer, AddressSanitizer and UBSan) into
# build/fuzz and runs each for SECONDS (default 60), one after the other, from its committed
# corpus. New inputs go to build/fuzz/corpus/<target>, faults to build/fuzz/artifacts/<target>.
# With 0 seconds each target only runs over its committed corpus (as CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [seconds]" >&2
  exit 2
fi
bash scripts/setup.sh fuzz
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL_FUZZ=ON \
  -DZEL_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz --target zel_fuzz -j "$(nproc)"

# The targets that work on a drive rebuild its sandbox for every input: keep it in memory, in a
# directory of this run's own, which also takes what a crashed target leaves behind.
base=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then base=/dev/shm; fi
TMPDIR=$(mktemp -d "$base/zel-fuzz-run-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
for target in build/fuzz/tests/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  committed=tests/fuzz/corpus/$name
  if [ "$seconds" -eq 0 ]; then
    echo "== $name: committed corpus"
    "$target" -runs=0 "$committed" || failed+=("$name")
  else
    echo "== $name: $seconds s"
    mkdir -p "build/fuzz/corpus/$name" "build/fuzz/artifacts/$name"
    "$target" -max_total_time="$seconds" -artifact_prefix="build/fuzz/artifacts/$name/" \
      "build/fuzz/corpus/$name" "$committed" || failed+=("$name")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz targets that failed: ${failed[*]}" >&2
  exit 1
fi

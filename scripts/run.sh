#!/usr/bin/env bash
# Sets up, builds and starts the virtual PC at the distribution disk's prompt (A:\ZELVORA).
# A build of its own (build/run): only zelpc, no tests, warnings not fatal; everything but the
# program's own output goes to standard error, so that a script's dumps can be redirected alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >&2
cmake -S . -B build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DZEL_WERROR=OFF >&2
cmake --build build/run --target zelpc -j "$(nproc)" >&2
exec build/run/app/zelpc "$@"

#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing ("fuzz": also clang and
# its libFuzzer runtime, for scripts/fuzz.sh).
set -euo pipefail
packages=(g++ cmake make libgtest-dev libgmock-dev libncurses-dev)
if [ "${1:-}" = fuzz ]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  # Through env, so that the setting reaches apt also past sudo, which drops the environment.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi

#!/usr/bin/env bash
# Builds a Release build in build/ and starts Corvane.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh runtime
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF
cmake --build build --target corvane -j "$(nproc)"
exec build/app/corvane "$@"

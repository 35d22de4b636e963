#!/usr/bin/env bash
# Configures and builds Vellumo into build/ (or $VELLUMO_BUILD); arguments go to cmake.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMO_BUILD:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"${VELLUMO_JOBS:-$(nproc)}"

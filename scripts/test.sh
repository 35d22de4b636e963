#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
build=${VELLUMO_BUILD:-$top/build}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600

# Every test once more in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# Leak reports are off (Qt and WebEngine keep process-lifetime allocations), and so are
# new/delete size mismatches, which WebEngine itself raises when a page is destroyed.
sanitized=${VELLUMO_SANITIZE_BUILD:-$build-sanitize}
VELLUMO_BUILD=$sanitized "$top/scripts/build.sh" -DVELLUMO_SANITIZE=ON
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$sanitized" --output-on-failure -j"$(nproc)" --timeout 900
"$top/scripts/fuzz.sh" 30

#!/usr/bin/env bash
# Prepares the environment root by installing the product through its setup program, as
# the installer does: the setup package is laid out in the emulated temporary folder,
# setup.exe runs from there, and the package is removed again afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMO_BUILD:-$top/build}
root=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
export VELLUMO_ROOT=$root

package="$root/drive_c/Windows/Temp/Mardelvo Vellumo"
rm -rf "$package"
mkdir -p "$root"
"$top/tools/productsetup/make-package.sh" "$build" "$package"
status=0
"$package/setup.exe" /s || status=$?
rm -rf "$package"
[ "$status" -eq 0 ] || exit "$status"
echo "Environment root prepared: $root"

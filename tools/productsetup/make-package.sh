#!/usr/bin/env bash
# Lays out the product's setup package in a folder, as the install disk holds it:
# setup.exe, its list setup.lst and the program folder's contents (the build's programs
# and libraries, then the default files of assets/program).
#   make-package.sh <build folder> <package folder>
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
package=$2
if [ ! -x "$build/setupbin/setup.exe" ]; then
  echo "The setup program was not built: $build/setupbin/setup.exe is missing." >&2
  exit 1
fi
mkdir -p "$package"
cp -a "$build/bin/." "$package/"
[ -d "$top/assets/program" ] && cp -a "$top/assets/program/." "$package/"
cp -a "$build/setupbin/setup.exe" "$package/setup.exe"
cp "$top/tools/productsetup/setup.lst" "$package/setup.lst"

#!/usr/bin/env bash
# Installs what is missing, builds, prepares the environment root and starts Vellumo.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
"$top/scripts/prepare-environment.sh"
root=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
program="$root/drive_c/Program Files/Vellumo/Vellumo"
if [ ! -x "$program" ]; then
  echo "The main program is not built yet: the environment is prepared, nothing more to start."
  exit 0
fi
exec "$program"

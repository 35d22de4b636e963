#!/usr/bin/env bash
# Installs what is missing, builds, prepares the environment root and starts Vellumo against
# a local demo site (FTP, SFTP and HTTP on loopback over one folder; the login is printed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"
"$top/scripts/prepare-environment.sh"
export VELLUMO_ROOT=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
program="$VELLUMO_ROOT/drive_c/Program Files/Vellumo/Vellumo.exe"
if [ ! -x "$program" ]; then
  echo "The main program was not built: $program is missing." >&2
  exit 1
fi
# The servers stop when the program ends.
exec "$top/scripts/demo-site.sh" "$program"

#!/usr/bin/env bash
# Prepares the environment root: the program folder with the programs, libraries and
# default files, the main program's App Paths entry and the registered component classes.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMO_BUILD:-$top/build}
root=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
export VELLUMO_ROOT=$root
program="$root/drive_c/Program Files/Vellumo"

mkdir -p "$program" "$root/drive_c/Windows/System32" "$root/drive_c/Windows/Temp"
cp -a "$build/bin/." "$program/"
[ -d "$top/assets/program" ] && cp -a "$top/assets/program/." "$program/"
# Notepad on the Windows search path, handing the file to the host's text editor.
printf '#!/bin/sh\nexec "%s/vnotepad" "$@"\n' "$program" > "$root/drive_c/Windows/notepad.exe"
chmod 755 "$root/drive_c/Windows/notepad.exe"

"$program/reg" add 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Vellumo.exe' /ve \
  /d 'C:\Program Files\Vellumo\Vellumo.exe' /f
"$program/reg" add 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Vellumo.exe' /v Path \
  /d 'C:\Program Files\Vellumo\' /f
# The component libraries register themselves; the platform's own libraries are no components.
for library in "$program"/lib*.so; do
  case "$(basename "$library")" in libplatform_*) continue ;; esac
  [ -e "$library" ] && "$program/regsvr" /s "$library"
done
echo "Environment root prepared: $root"

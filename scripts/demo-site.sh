#!/usr/bin/env bash
# Runs a command against a local demo site: FTP, SFTP and HTTP servers on loopback over one
# folder, the HTTP server serving that folder as the school's web site. Prints the login,
# runs the command and stops the servers when it ends.
#
#   scripts/demo-site.sh [command [arguments...]]
#
# Without a command the servers run until Ctrl+C. The folder is $VELLUMO_DEMO_SITE, by
# default demo-site/ under the environment root, so the teacher's archives stay between runs.
# The login is user "teacher", password "s3cret-pw"; $VELLUMO_DEMO_USER and
# $VELLUMO_DEMO_PASSWORD give another.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
site=${VELLUMO_DEMO_SITE:-$root/demo-site}
python=/usr/bin/python3  # Debian's interpreter, which has pyftpdlib and asyncssh
user=${VELLUMO_DEMO_USER:-teacher}
password=${VELLUMO_DEMO_PASSWORD:-s3cret-pw}

mkdir -p "$site"
work=$(mktemp -d)
pids=()
stop_servers() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap stop_servers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# Starts one server script and waits for its READY line; leaves the line's fields in $ready.
start_server() {
    local name=$1
    shift
    "$python" "$top/tests/servers/$name.py" --root "$site" --ignore-stdin "$@" \
        >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    local pid=$! line=""
    for _ in $(seq 100); do
        line=$(grep -m1 '^READY ' "$work/$name.out" 2>/dev/null || true)
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$line" ]; then
        echo "The demo $name did not start:" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
    ready=${line#READY }
}

start_server ftp_server --user "$user" --password "$password"
read -r ftp_port _ <<<"$ready"
start_server sftp_server --user "$user" --password "$password" --host-key "$root/demo-sftp-host-key"
read -r sftp_port sftp_key <<<"$ready"
start_server http_server
read -r http_port _ <<<"$ready"

cat <<EOF
Vellumo demo site on loopback, over the folder $site
  Ftpsite (plain FTP):   127.0.0.1:$ftp_port
  Ftpsite (secure FTP):  127.0.0.1:$sftp_port   (tick the lock box; host key $sftp_key)
  Website:               http://127.0.0.1:$http_port
  User id:               $user
  Password:              $password
The ports change with every start; the folder and the archives in it stay.
EOF

if [ $# -eq 0 ]; then
    echo "The servers run until Ctrl+C."
    while true; do sleep 3600; done
fi

# Without a display the program runs on a virtual one (Xvfb): the site and the program work,
# but the window cannot be seen there.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    if command -v xvfb-run >/dev/null; then
        echo "No display (DISPLAY is not set): starting the program on a virtual display (Xvfb)," \
             "where its window cannot be seen. Set DISPLAY to see it." >&2
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
        exit
    fi
    echo "No display (DISPLAY is not set) and no xvfb-run: the program cannot show its window." >&2
    echo "Set DISPLAY, or install xvfb and xauth to run it on a virtual display." >&2
    exit 1
fi
"$@"

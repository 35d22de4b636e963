#!/usr/bin/env bash
# Runs a command against a local demo site: FTP, SFTP and HTTP servers on loopback over one
# folder, the HTTP server serving that folder as the school's web site. Prints the login,
# runs the command and stops the servers when it ends.
#
#   scripts/demo-site.sh [command [arguments...]]
#
# Without a command the servers run until Ctrl+C. The folder is $VELLUMO_DEMO_SITE, by
# default demo-site/ under the environment root, so the teacher's archives stay between runs.
# The archives keep the site's addresses, so the servers listen on the same ports every time
# (FTP 8021, SFTP 8022, HTTP 8080; $VELLUMO_DEMO_FTP_PORT, $VELLUMO_DEMO_SFTP_PORT and
# $VELLUMO_DEMO_HTTP_PORT choose others) and the SFTP server keeps one host key,
# demo-sftp-host-key under the environment root (outside the folder it serves).
# The login is user "teacher", password "s3cret-pw"; $VELLUMO_DEMO_USER and
# $VELLUMO_DEMO_PASSWORD give another.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=${VELLUMO_ROOT:-$HOME/.local/share/vellumo}
site=${VELLUMO_DEMO_SITE:-$root/demo-site}
python=/usr/bin/python3  # Debian's interpreter, which has pyftpdlib and asyncssh
user=${VELLUMO_DEMO_USER:-teacher}
password=${VELLUMO_DEMO_PASSWORD:-s3cret-pw}
ftp_port=${VELLUMO_DEMO_FTP_PORT:-8021}
sftp_port=${VELLUMO_DEMO_SFTP_PORT:-8022}
http_port=${VELLUMO_DEMO_HTTP_PORT:-8080}
host_key=$root/demo-sftp-host-key

for setting in VELLUMO_DEMO_FTP_PORT:$ftp_port VELLUMO_DEMO_SFTP_PORT:$sftp_port VELLUMO_DEMO_HTTP_PORT:$http_port; do
    value=${setting#*:}
    if ! [[ $value =~ ^[0-9]+$ ]] || [ "$value" -lt 1 ] || [ "$value" -gt 65535 ]; then
        echo "${setting%%:*} must be a port number from 1 to 65535, not \"$value\"." >&2
        exit 2
    fi
done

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

# Starts one server script on its port and waits for its READY line; leaves the line's
# fields in $ready. A port that another program holds stops the demo with a message.
start_server() {
    local name=$1 what=$2 port=$3 setting=$4
    shift 4
    "$python" "$top/tests/servers/$name.py" --root "$site" --ignore-stdin --port "$port" "$@" \
        >"$work/$name.out" 2>"$work/$name.err" &
    pids+=($!)
    local pid=$! line=""
    for _ in $(seq 100); do
        line=$(grep -m1 '^READY ' "$work/$name.out" 2>/dev/null || true)
        [ -n "$line" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$line" ] && grep -q '^PORT-BUSY ' "$work/$name.err" 2>/dev/null; then
        echo "The demo's $what port $port is in use by another program (perhaps a demo site that is" \
             "still running). Stop that program, or start the demo on another port with" \
             "$setting=<port>; archives made on the old port then need their Ftpsite or web address" \
             "changed." >&2
        exit 1
    fi
    if [ -z "$line" ]; then
        echo "The demo $name did not start:" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
    ready=${line#READY }
}

start_server ftp_server FTP "$ftp_port" VELLUMO_DEMO_FTP_PORT --user "$user" --password "$password"
start_server sftp_server SFTP "$sftp_port" VELLUMO_DEMO_SFTP_PORT --user "$user" --password "$password" \
    --host-key "$host_key"
read -r _ sftp_key <<<"$ready"
start_server http_server HTTP "$http_port" VELLUMO_DEMO_HTTP_PORT

cat <<EOF
Vellumo demo site on loopback, over the folder $site
  Ftpsite (plain FTP):   127.0.0.1:$ftp_port
  Ftpsite (secure FTP):  127.0.0.1:$sftp_port   (tick the lock box; host key $sftp_key)
  Website:               http://127.0.0.1:$http_port
  User id:               $user
  Password:              $password
The ports, the host key, the folder and the archives in it stay from one start to the next.
EOF

if [ $# -eq 0 ]; then
    echo "The servers run until Ctrl+C."
    # Waiting on a background sleep lets the stop signals through at once.
    while true; do
        sleep 3600 &
        pids+=($!)
        wait $! || true
    done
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

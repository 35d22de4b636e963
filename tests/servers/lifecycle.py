"""What every test server shares: announcing readiness and dying with its parent."""

import errno
import os
import signal
import sys
import threading
import traceback


def announce(*fields):
    """Prints the one line the test fixture waits for."""
    print("READY", *fields, flush=True)


def _exit_now(*_):
    # The servers keep nothing worth flushing; leave at once, whatever the loop is doing.
    os._exit(0)


def add_arguments(parser):
    parser.add_argument("--ignore-stdin", action="store_true",
                        help="keep running when stdin closes (for a server started by hand)")
    parser.add_argument("--port", type=int, default=0,
                        help="port to listen on; 0 (the default) takes a free one")


PORT_BUSY = 3


def address_in_use(error):
    """True when binding failed because another socket holds the port (pyftpdlib wraps the
    first error in a new one without its number)."""
    while error is not None:
        if getattr(error, "errno", None) == errno.EADDRINUSE:
            return True
        error = error.args[0] if error.args and isinstance(error.args[0], OSError) else None
    return False


def port_busy(port):
    """Leaves with a message that names the port when another program holds it."""
    print(f"PORT-BUSY {port}: the port is already in use by another program", file=sys.stderr, flush=True)
    sys.stderr.flush()
    os._exit(PORT_BUSY)


def stop_with_parent(args):
    """Stops the process on SIGTERM, and, unless --ignore-stdin, when stdin reaches end of
    file: the test program that holds the other end has gone."""
    signal.signal(signal.SIGTERM, _exit_now)
    signal.signal(signal.SIGINT, _exit_now)
    if args.ignore_stdin:
        return

    def watch():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except OSError:
            pass
        _exit_now()

    threading.Thread(target=watch, daemon=True).start()


def run(main):
    """Runs main and leaves without the interpreter's shutdown, which would wait on the
    stdin watcher; a failure is printed to stderr for the fixture to report."""
    try:
        main()
    except SystemExit as exit:
        sys.stderr.flush()
        os._exit(exit.code if isinstance(exit.code, int) else 1)
    except BaseException:
        traceback.print_exc()
        sys.stderr.flush()
        os._exit(1)
    os._exit(0)

#!/usr/bin/python3
"""Read-only HTTP test server over a folder, on loopback with a free port.

Prints "READY <port>" once listening; stops on SIGTERM or when stdin
closes (unless --ignore-stdin).
"""

import argparse
import functools
import http.server
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lifecycle  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="folder to serve")
    lifecycle.add_arguments(parser)
    args = parser.parse_args()

    lifecycle.stop_with_parent(args)
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=args.root)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        if lifecycle.address_in_use(error):
            lifecycle.port_busy(args.port)
        raise
    server.daemon_threads = True
    lifecycle.announce(server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    lifecycle.run(main)

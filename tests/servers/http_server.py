#!/usr/bin/python3
"""Read-only HTTP test server over a folder, on loopback with a free port.

As Apache and nginx do, the bytes of the decoded URL path are the bytes of the file
name, whatever their encoding (Python's own handler reads them as UTF-8 only).

Prints "READY <port>" once listening; stops on SIGTERM or when stdin
closes (unless --ignore-stdin).
"""

import argparse
import functools
import http.server
import os
import sys
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lifecycle  # noqa: E402


class ByteNameHandler(http.server.SimpleHTTPRequestHandler):
    def translate_path(self, path):
        path = path.split("?", 1)[0].split("#", 1)[0]
        trailing = path.rstrip().endswith("/")
        # Text the way the file system's own names are, so that any bytes survive.
        text = os.fsdecode(urllib.parse.unquote_to_bytes(path))
        result = self.directory
        for word in text.split("/"):
            if not word or word in (os.curdir, os.pardir) or os.sep in word:
                continue
            result = os.path.join(result, word)
        return result + "/" if trailing else result


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="folder to serve")
    lifecycle.add_arguments(parser)
    args = parser.parse_args()

    lifecycle.stop_with_parent(args)
    handler = functools.partial(ByteNameHandler, directory=args.root)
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

#!/usr/bin/python3
"""FTP test server (pyftpdlib) over a folder, on loopback with a free port.

One user with full rights. Passive ports come from the OS; active mode (PORT) works
for clients on the same host. With --home FOLDER the session starts in FOLDER (a folder
below the root, as PWD reports it, e.g. /home/t), the login folder of a hosted account;
the root stays the server's "/". Prints "READY <port>" once listening; stops on SIGTERM
or when stdin closes (unless --ignore-stdin).

Every command's verb goes to stderr as a line "command: VERB".

Fault injection, each applying to every matching command or transfer:
  --refuse-command CMD     reply 550 to that command (e.g. DELE, RNFR, MKD, RETR)
  --refuse-path SUBSTR     reply 550 to any command whose argument contains SUBSTR
  --drop-after-command CMD close the control connection on receiving CMD, no reply
  --drop-after-bytes N     after N bytes of a file transfer (either direction) abort
                           the data connection and the session, no reply
  --rename-no-replace      refuse (550) a rename onto a name that exists, as servers
                           without an atomic rename do
  --stop-after-drop        with either drop: the server stops listening at the first one,
                           so that no reconnect succeeds

Names: by default the server speaks UTF-8, lists UTF8 in FEAT and accepts
"OPTS UTF8 ON", as current servers do. --no-utf8 makes it a server of the older kind:
FEAT without UTF8, "OPTS UTF8" refused, and names taken and given as raw bytes (a
client's Windows-1252 name is stored with exactly those bytes).
"""

import argparse
import logging
import os
import sys

from pyftpdlib import handlers as ftp_handlers
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lifecycle  # noqa: E402


def stop_listening(server):
    """Closes the listening socket once a session was dropped, when so asked."""
    if FaultyFTPHandler.stop_after_drop and not server._closed:
        server.close()


class FaultyDTPHandler(DTPHandler):
    """Data channel that cuts a file transfer after a set number of bytes."""

    drop_after_bytes = -1

    def _is_file_transfer(self):
        return self.file_obj is not None

    def _limit_reached(self):
        return (self.drop_after_bytes >= 0 and self._is_file_transfer()
                and self.get_transmitted_bytes() >= self.drop_after_bytes)

    def _drop_session(self):
        # Close the control connection first, so no "426"/"226" reply goes out.
        cmd_channel = self.cmd_channel
        cmd_channel.log("test server: dropping session after %d bytes"
                        % self.get_transmitted_bytes())
        cmd_channel.close()
        stop_listening(cmd_channel.server)
        if not self._closed:
            self.close()

    def send(self, data):
        if self.drop_after_bytes >= 0 and self._is_file_transfer():
            left = self.drop_after_bytes - self.get_transmitted_bytes()
            if left <= 0:
                self._drop_session()
                return 0
            data = data[:left]
        sent = DTPHandler.send(self, data)
        if self._limit_reached():
            self._drop_session()
        return sent

    def handle_read(self):
        DTPHandler.handle_read(self)
        if not self._closed and self._limit_reached():
            self._drop_session()

    handle_read_event = handle_read  # the base class binds its own handle_read here


class FaultyFTPHandler(FTPHandler):
    """Control channel that refuses or drops chosen commands."""

    dtp_handler = FaultyDTPHandler
    use_sendfile = False  # every byte goes through FaultyDTPHandler.send
    refuse_command = None
    refuse_path = None
    drop_after_command = None
    rename_no_replace = False

    def _end_rename(self, cmd):
        # A refused RNFR or RNTO ends the rename, as on any server: a later RNTO
        # never renames what an earlier RNFR named.
        if cmd in ("RNFR", "RNTO"):
            self._rnfr = None

    def ftp_RNTO(self, path):
        if self.rename_no_replace and self._rnfr is not None and os.path.lexists(path):
            self._rnfr = None
            self.respond("550 Rename refused by the test server: the target exists.")
            return
        return FTPHandler.ftp_RNTO(self, path)

    login_folder = None
    stop_after_drop = False

    def on_login(self, username):
        if self.login_folder:
            self.fs.cwd = self.login_folder

    utf8 = True

    def ftp_FEAT(self, line):
        if self.utf8:
            return FTPHandler.ftp_FEAT(self, line)
        # The base class writes UTF8 into its list; leave that line out.
        pushed = []
        push = self.push
        self.push = pushed.append
        try:
            FTPHandler.ftp_FEAT(self, line)
        finally:
            self.push = push
        for text in pushed:
            self.push("".join(x + "\r\n" for x in text.split("\r\n")
                              if x and x.strip() != "UTF8"))

    def ftp_OPTS(self, line):
        if line.upper().split(" ")[0] == "UTF8":
            if self.utf8:
                self.respond("200 Always in UTF8 mode.")
            else:
                self.respond("501 UTF8 is not supported.")
            return
        return FTPHandler.ftp_OPTS(self, line)

    def push(self, s):
        # Raw-byte names go back as the bytes they arrived as.
        errors = "strict" if self.utf8 else "surrogateescape"
        ftp_handlers.asynchat.async_chat.push(self, s.encode("utf8", errors))

    def pre_process_command(self, line, cmd, arg):
        # Every command's verb (never its argument: PASS carries the password), so that
        # tests can count what a client sends.
        sys.stderr.write("command: %s\n" % cmd)
        sys.stderr.flush()
        if self.drop_after_command and cmd == self.drop_after_command:
            self.log("test server: dropping session on %s" % cmd)
            self.close()
            stop_listening(self.server)
            return
        if self.refuse_command and cmd == self.refuse_command:
            self._end_rename(cmd)
            self.respond("550 %s refused by the test server." % cmd)
            return
        if self.refuse_path and arg and self.refuse_path in arg:
            self._end_rename(cmd)
            self.respond("550 Access to \"%s\" refused by the test server." % arg)
            return
        FTPHandler.pre_process_command(self, line, cmd, arg)


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder the user sees as /")
    parser.add_argument("--user", default="teacher")
    parser.add_argument("--password", default="s3cret-pw")
    parser.add_argument("--home", help="folder below the root that the session starts in")
    parser.add_argument("--refuse-command", type=str.upper)
    parser.add_argument("--refuse-path")
    parser.add_argument("--drop-after-command", type=str.upper)
    parser.add_argument("--drop-after-bytes", type=int, default=-1)
    parser.add_argument("--stop-after-drop", action="store_true")
    parser.add_argument("--no-utf8", action="store_true",
                        help="names as raw bytes, no UTF8 in FEAT")
    parser.add_argument("--rename-no-replace", action="store_true")
    parser.add_argument("--verbose", action="store_true", help="log every command to stderr")
    lifecycle.add_arguments(parser)
    return parser.parse_args()


def main():
    args = parse_args()
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.WARNING,
                        stream=sys.stderr)
    lifecycle.stop_with_parent(args)

    # pyftpdlib's CWD returns to the process's folder, which the test may have deleted since.
    os.chdir(os.path.realpath(args.root))

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, os.path.realpath(args.root), perm="elradfmwMT")

    handler = FaultyFTPHandler
    handler.authorizer = authorizer
    handler.refuse_command = args.refuse_command
    handler.refuse_path = args.refuse_path
    handler.drop_after_command = args.drop_after_command
    handler.rename_no_replace = args.rename_no_replace
    handler.stop_after_drop = args.stop_after_drop
    if args.home:
        home = "/" + args.home.strip("/")
        if not os.path.isdir(os.path.join(os.path.realpath(args.root), home.lstrip("/"))):
            sys.exit("--home %s: no such folder below the root" % args.home)
        handler.login_folder = home
    handler.dtp_handler.drop_after_bytes = args.drop_after_bytes
    if args.no_utf8:
        handler.utf8 = False
        handler.unicode_errors = "surrogateescape"
    handler.banner = "Vellumo test FTP server ready."

    try:
        server = FTPServer(("127.0.0.1", args.port), handler)
    except OSError as error:
        if lifecycle.address_in_use(error):
            lifecycle.port_busy(args.port)
        raise
    server.max_cons = 64
    lifecycle.announce(server.address[1])
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    lifecycle.run(main)

#!/usr/bin/python3
"""SFTP test server (asyncssh) over a folder, on loopback with a free port.

SFTP only (no shell, no exec), password login, the folder as the user's root.
The host key is generated at start, or read from --host-key PATH (created there when
missing, so a test can see the same key across restarts); --new-host-key generates a
fresh key and, with --host-key, replaces the stored one. Prints
"READY <port> <SHA256:fingerprint>" once listening; stops on SIGTERM or when stdin closes
(unless --ignore-stdin).

Fault injection, each applying to every matching request (NAME is an SFTP server
operation: open, read, write, close, stat, lstat, fstat, setstat, listdir, remove,
rename, mkdir, rmdir, realpath, ...):
  --refuse-command NAME     fail it with "permission denied"
  --refuse-path SUBSTR      fail every request with a path containing SUBSTR
  --drop-after-command NAME close the connection on receiving it, no reply
  --drop-after-bytes N      close the connection once a file's reads or writes pass
                            N bytes
  --extra-name NAME         list NAME (any bytes but NUL; may be given again) as a
                            small file in every folder, as a hostile server might;
                            it cannot be opened
  --rename-no-replace       fail a rename onto a name that exists (as servers without
                            the POSIX rename extension do)
  --stop-after-drop         with either drop: the server stops listening at the first
                            one, so that no reconnect succeeds
"""

import argparse
import asyncio
import logging
import os
import sys
import warnings

warnings.filterwarnings("ignore", module="asyncssh")  # cryptography deprecation noise
import asyncssh  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lifecycle  # noqa: E402

# Operations that name one another: a rename may arrive as either request.
ALIASES = {"rename": ("rename", "posix_rename"), "listdir": ("listdir", "scandir")}
PATH_OPERATIONS = ("open", "stat", "lstat", "setstat", "listdir", "remove", "mkdir",
                   "rmdir", "realpath", "rename", "posix_rename", "readlink", "symlink",
                   "link", "statvfs")
FILE_OPERATIONS = ("read", "write", "close", "fstat", "fsetstat", "fstatvfs", "fsync")


class Faults:
    refuse = set()
    refuse_path = None
    drop = set()
    drop_after_bytes = -1
    extra_names = []
    rename_no_replace = False
    stop_after_drop = False
    listener = None


def _names(option):
    return set(ALIASES.get(option, (option,))) if option else set()


class FaultySFTPServer(asyncssh.SFTPServer):
    def __init__(self, chan, root):
        super().__init__(chan, chroot=root)
        self._transferred = {}  # file object -> bytes read or written

    def _drop(self, reason):
        self.logger.info("test server: dropping connection (%s)", reason)
        if Faults.stop_after_drop and Faults.listener is not None:
            Faults.listener.close()
            Faults.listener = None
        self.connection.abort()
        raise asyncssh.SFTPConnectionLost("dropped by the test server")

    def _check(self, name, paths):
        if name in Faults.drop:
            self._drop(name)
        if name in Faults.refuse:
            raise asyncssh.SFTPPermissionDenied("%s refused by the test server" % name)
        if Faults.refuse_path:
            needle = Faults.refuse_path.encode()
            if any(isinstance(p, bytes) and needle in p for p in paths):
                raise asyncssh.SFTPPermissionDenied("access refused by the test server")

    def _count(self, file_obj, amount):
        if Faults.drop_after_bytes < 0:
            return
        total = self._transferred.get(id(file_obj), 0) + amount
        self._transferred[id(file_obj)] = total
        if total > Faults.drop_after_bytes:
            self._drop("%d bytes" % Faults.drop_after_bytes)

    def listdir(self, path):
        self._check("listdir", (path,))
        names = super().listdir(path)
        if Faults.extra_names:
            attrs = asyncssh.SFTPAttrs(type=asyncssh.constants.FILEXFER_TYPE_REGULAR, size=1,
                                       permissions=0o100644, mtime=0, atime=0)
            names = list(names) + [asyncssh.SFTPName(n, attrs=attrs) for n in Faults.extra_names]
        return names

    def _rename(self, name, oldpath, newpath):
        self._check(name, (oldpath, newpath))
        if Faults.rename_no_replace and os.path.lexists(self.map_path(newpath)):
            raise asyncssh.SFTPFailure("rename refused by the test server: the target exists")
        return getattr(super(), name)(oldpath, newpath)

    def rename(self, oldpath, newpath):
        return self._rename("rename", oldpath, newpath)

    def posix_rename(self, oldpath, newpath):
        return self._rename("posix_rename", oldpath, newpath)

    def read(self, file_obj, offset, size):
        self._check("read", ())
        self._count(file_obj, size)
        return super().read(file_obj, offset, size)

    def write(self, file_obj, offset, data):
        self._check("write", ())
        self._count(file_obj, len(data))
        return super().write(file_obj, offset, data)

    def close(self, file_obj):
        self._transferred.pop(id(file_obj), None)
        self._check("close", ())
        return super().close(file_obj)


def _guarded(name, takes_paths):
    base = getattr(asyncssh.SFTPServer, name)

    def method(self, *args, **kwargs):
        self._check(name, args if takes_paths else ())
        return base(self, *args, **kwargs)

    method.__name__ = name
    return method


for _name in PATH_OPERATIONS + FILE_OPERATIONS:
    if _name not in FaultySFTPServer.__dict__ and hasattr(asyncssh.SFTPServer, _name):
        setattr(FaultySFTPServer, _name, _guarded(_name, _name in PATH_OPERATIONS))


class PasswordServer(asyncssh.SSHServer):
    def __init__(self, user, password):
        self._user = user
        self._password = password

    def begin_auth(self, username):
        return True

    def password_auth_supported(self):
        return True

    def validate_password(self, username, password):
        return username == self._user and password == self._password


def host_key(path, fresh):
    if path and os.path.exists(path) and not fresh:
        return asyncssh.read_private_key(path)
    key = asyncssh.generate_private_key("ssh-ed25519")
    if path:
        key.write_private_key(path)
        os.chmod(path, 0o600)
    return key


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="folder the user sees as /")
    parser.add_argument("--user", default="teacher")
    parser.add_argument("--password", default="s3cret-pw")
    parser.add_argument("--host-key", help="private key file, created when missing")
    parser.add_argument("--new-host-key", action="store_true")
    parser.add_argument("--refuse-command")
    parser.add_argument("--refuse-path")
    parser.add_argument("--drop-after-command")
    parser.add_argument("--drop-after-bytes", type=int, default=-1)
    parser.add_argument("--extra-name", action="append", default=[])
    parser.add_argument("--rename-no-replace", action="store_true")
    parser.add_argument("--stop-after-drop", action="store_true")
    parser.add_argument("--verbose", action="store_true", help="log the SSH and SFTP traffic")
    lifecycle.add_arguments(parser)
    return parser.parse_args()


async def serve(args):
    key = host_key(args.host_key, args.new_host_key)
    root = os.path.realpath(args.root)
    try:
        listener = await listen(args, key, root)
    except OSError as error:
        if lifecycle.address_in_use(error):
            lifecycle.port_busy(args.port)
        raise
    Faults.listener = listener
    port = listener.sockets[0].getsockname()[1]
    lifecycle.announce(port, key.get_fingerprint("sha256"))
    await asyncio.Event().wait()


async def listen(args, key, root):
    return await asyncssh.listen(
        "127.0.0.1", args.port,
        server_host_keys=[key],
        server_factory=lambda: PasswordServer(args.user, args.password),
        sftp_factory=lambda chan: FaultySFTPServer(chan, root),
        allow_scp=False)


def main():
    args = parse_args()
    logging.basicConfig(level=logging.DEBUG if args.verbose else logging.WARNING,
                        stream=sys.stderr)
    Faults.refuse = _names(args.refuse_command)
    Faults.refuse_path = args.refuse_path
    Faults.drop = _names(args.drop_after_command)
    Faults.drop_after_bytes = args.drop_after_bytes
    Faults.extra_names = [os.fsencode(n) for n in args.extra_name]
    Faults.rename_no_replace = args.rename_no_replace
    Faults.stop_after_drop = args.stop_after_drop
    lifecycle.stop_with_parent(args)
    asyncio.run(serve(args))


if __name__ == "__main__":
    lifecycle.run(main)

#!/usr/bin/env python3
"""Checks the members of every archive in a release folder: a .deb's outer
members and its control and data tarballs, zips and gzipped tarballs.

  tools/check-archives.py DIST SOURCE_DATE_EPOCH [INSTALLER_SCRIPT]

Members must come in the order of a sorted walk of their tree (each folder's
entries by the bytes of their names, a folder before what it holds, as
`tar --sort=name` writes them), owned by root (0:0), with the time
SOURCE_DATE_EPOCH and the modes 755 for folders and programs, 644 for other
files. gzip streams carry neither a name nor a time. Prints every member that
breaks a rule and exits with status 1 if there is one; files that are no
archive (pages, the installer, the record of the build) are passed over.

INSTALLER_SCRIPT is the NSIS script that the Windows installer was packed
from: its files must be packed one by one (no `File /r`, which packs a folder
in the order the file system lists it) in a sorted walk's order, the
uninstaller must delete exactly those files in the same order, and remove
their folders inside out, in the reverse of that order.
"""

import calendar
import gzip
import io
import lzma
import os
import sys
import tarfile
import zipfile

problems = []


def problem(archive, member, text):
    problems.append(f"{archive}: {member}: {text}")


def walk_key(name):
    """A member's place in a sorted walk: its path's parts compared one by one."""
    parts = name.strip("/").split("/")
    if parts[:1] == ["."]:
        parts = parts[1:]
    return [part.encode() for part in parts if part]


def check_order(archive, names):
    for before, after in zip(names, names[1:]):
        if walk_key(before) >= walk_key(after):
            problem(archive, after, f"comes after {before}, but a sorted walk has it first")


def check_mode(archive, name, mode, is_folder):
    allowed = (0o755,) if is_folder else (0o644, 0o755)
    if mode & 0o7777 not in allowed:
        wanted = " or ".join(f"{m:o}" for m in allowed)
        problem(archive, name, f"mode {mode & 0o7777:o}, not {wanted}")


def check_gzip_header(archive, data):
    # RFC 1952: bytes 4 to 7 are the time, bit 3 of the flags marks a name.
    if data[:2] != b"\x1f\x8b":
        return
    if data[4:8] != b"\0\0\0\0":
        problem(archive, "gzip header", "carries a time (gzip -n leaves it out)")
    if data[3] & 0x08:
        problem(archive, "gzip header", "carries a file name (gzip -n leaves it out)")


def check_tar(archive, data, epoch):
    if data[:2] == b"\x1f\x8b":
        check_gzip_header(archive, data)
        data = gzip.decompress(data)
    elif data[:6] == b"\xfd7zXZ\0":
        data = lzma.decompress(data)
    with tarfile.open(fileobj=io.BytesIO(data), mode="r:") as tar:
        members = tar.getmembers()
    for member in members:
        if member.uid != 0 or member.gid != 0 or member.uname not in ("", "root") or member.gname not in ("", "root"):
            problem(archive, member.name, f"owned by {member.uname or member.uid}:{member.gname or member.gid}, not root")
        if member.mtime != epoch:
            problem(archive, member.name, f"time {member.mtime}, not {epoch}")
        if not member.issym():
            check_mode(archive, member.name, member.mode, member.isdir())
    check_order(archive, [member.name for member in members])


def check_deb(archive, data, epoch):
    # An ar archive: the magic, then per member a 60-byte header and its
    # bytes, padded to an even length.
    if data[:8] != b"!<arch>\n":
        problem(archive, "ar header", "not an ar archive")
        return
    offset, names = 8, []
    while offset < len(data):
        header = data[offset:offset + 60]
        name = header[0:16].decode().strip().rstrip("/")
        mtime, uid, gid = (int(header[a:b] or b"0") for a, b in ((16, 28), (28, 34), (34, 40)))
        mode = int(header[40:48], 8)
        size = int(header[48:58])
        body = data[offset + 60:offset + 60 + size]
        offset += 60 + size + size % 2
        names.append(name)
        if uid != 0 or gid != 0:
            problem(archive, name, f"owned by {uid}:{gid}, not root")
        if mtime != epoch:
            problem(archive, name, f"time {mtime}, not {epoch}")
        if mode & 0o7777 != 0o644:
            problem(archive, name, f"mode {mode & 0o7777:o}, not 644")
        if name.startswith(("control.tar", "data.tar")):
            check_tar(f"{archive}:{name}", body, epoch)
    kinds = [name.split(".")[0] for name in names]
    if kinds != ["debian-binary", "control", "data"]:
        problem(archive, "ar members", f"{' '.join(names)}, not debian-binary, control.tar, data.tar in that order")


def check_zip(archive, data, epoch):
    with zipfile.ZipFile(io.BytesIO(data)) as bundle:
        infos = bundle.infolist()
    # A zip keeps the local time of DOS, in steps of two seconds: written in
    # UTC, it is within two seconds of the epoch.
    for info in infos:
        written = calendar.timegm(info.date_time + (0, 0, 0))
        if abs(written - epoch) >= 2:
            problem(archive, info.filename, f"time {written} (as UTC), not {epoch}")
        if info.create_system != 3:
            problem(archive, info.filename, "no Unix modes")
        else:
            check_mode(archive, info.filename, info.external_attr >> 16, info.is_dir())
        # Extra fields: 'ux' and 'Ux' carry the builder's user and group ids.
        extra, ids = info.extra, []
        while len(extra) >= 4:
            ids.append(int.from_bytes(extra[:2], "little"))
            extra = extra[4 + int.from_bytes(extra[2:4], "little"):]
        if {0x7875, 0x5855} & set(ids):
            problem(archive, info.filename, "carries the builder's user and group ids")
    check_order(archive, [info.filename for info in infos])


def quoted_path(line, command, folder_variable):
    """The path under folder_variable that an NSIS command line names, with
    forward slashes; None for another command or another folder."""
    words = line.strip().split(None, 1)
    if len(words) != 2 or words[0] != command:
        return None
    argument = words[1].strip('"')
    prefix = folder_variable + "\\"
    if not argument.startswith(prefix):
        return None
    return argument[len(prefix):].replace("\\", "/")


def check_installer_script(path):
    script = os.path.basename(path)
    with open(path, encoding="utf-8", errors="replace") as file:
        lines = file.read().splitlines()
    packed, deleted, removed = [], [], []
    for line in lines:
        words = line.split()
        if words[:1] == ["File"] and any(word.startswith("/r") for word in words[1:]):
            problem(script, line.strip(), "packs a folder with File /r, in the order the file system lists it")
        name = quoted_path(line, "File", "${INST_DIR}")
        if name is not None:
            packed.append(name)
        name = quoted_path(line, "Delete", "$INSTDIR")
        if name is not None and name in packed:
            deleted.append(name)
        name = quoted_path(line, "RMDir", "$INSTDIR")
        if name is not None:
            removed.append(name)
    if not packed:
        problem(script, "File", "no file packed by name")
    check_order(f"{script}: files packed", packed)
    if deleted != packed:
        problem(script, "uninstaller", f"deletes {' '.join(deleted)}, not {' '.join(packed)} in that order")
    folders = sorted({"/".join(name.split("/")[:depth]) for name in packed
                      for depth in range(1, name.count("/") + 1)}, key=walk_key, reverse=True)
    if removed != folders:
        problem(script, "uninstaller", f"removes the folders {' '.join(removed)}, not {' '.join(folders)} in that order")


def main():
    dist, epoch = sys.argv[1], int(sys.argv[2])
    if len(sys.argv) > 3:
        check_installer_script(sys.argv[3])
    for name in sorted(os.listdir(dist)):
        # A folder is the apt repository, which holds the release's own
        # packages, checked here.
        if os.path.isdir(os.path.join(dist, name)):
            continue
        with open(os.path.join(dist, name), "rb") as file:
            data = file.read()
        if name.endswith(".deb"):
            check_deb(name, data, epoch)
        elif name.endswith(".zip"):
            check_zip(name, data, epoch)
        elif name.endswith((".tar.gz", ".tgz", ".tar.xz", ".tar")):
            check_tar(name, data, epoch)
    for line in problems:
        print(line, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

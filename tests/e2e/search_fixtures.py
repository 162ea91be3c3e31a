"""Helpers shared by the search-run tests: fixture files with chosen sizes and
times, the parts of a listing, and the colours of a listing written to a
terminal."""

from __future__ import annotations

import calendar
import os
import pathlib
import re
from typing import Iterable, Optional

SEP = " | "


def utc(year, month, day, hour=0, minute=0, second=0, ms=0) -> int:
    """A UTC instant as nanoseconds since 1970, for os.utime(ns=...)."""
    seconds = calendar.timegm((year, month, day, hour, minute, second, 0, 0, 0))
    return seconds * 1_000_000_000 + ms * 1_000_000


def put(path: pathlib.Path, size: int = 0, *, data: Optional[bytes] = None,
        mtime_ns: Optional[int] = None, atime_ns: Optional[int] = None) -> pathlib.Path:
    """A file of `size` zero bytes (or `data`), with the times given."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if data is None:
        with open(path, "wb") as f:
            if size:
                f.truncate(size)  # sparse: a large size costs nothing
    else:
        path.write_bytes(data)
    if mtime_ns is not None or atime_ns is not None:
        st = os.stat(path)
        os.utime(path, ns=(atime_ns if atime_ns is not None else st.st_atime_ns,
                           mtime_ns if mtime_ns is not None else st.st_mtime_ns))
    return path


def dirs_of_one_file(root: pathlib.Path, files: Iterable[tuple[str, int]]) -> list[pathlib.Path]:
    """One directory per (name, size), in order: the search then finds the
    files in exactly this order, whatever order a directory lists its entries."""
    dirs = []
    for i, (name, size) in enumerate(files):
        d = root / f"d{i:02}"
        put(d / name, size)
        dirs.append(d)
    return dirs


def columns(line: str) -> list[str]:
    return line.split(SEP)


def listed(result) -> list[str]:
    """The paths of the file lines, in output order (the last column)."""
    return [columns(l)[-1] for l in file_lines(result)]


def file_lines(result) -> list[str]:
    """The lines before the summary or the error list."""
    out = []
    for line in result.lines:
        if line.startswith(("Files: ", "Errors: ")):
            break
        out.append(line)
    return out


def summary(result) -> list[str]:
    lines = result.lines
    for i, line in enumerate(lines):
        if line.startswith("Files: "):
            return lines[i:i + 3]
    return []


def error_list(result) -> list[str]:
    lines = result.lines
    for i, line in enumerate(lines):
        if line.startswith("Errors: "):
            return lines[i:]
    return []


# --- colours on a terminal ---------------------------------------------------

SGR = re.compile(rb"\x1b\[([0-9;]*)m")
DEFAULT = (None, None)

# Console colour numbers as SGR codes: the foreground code; background is +10.
FG = {0: 30, 1: 34, 2: 32, 3: 36, 4: 31, 5: 35, 6: 33, 7: 37,
      8: 90, 9: 94, 10: 92, 11: 96, 12: 91, 13: 95, 14: 93, 15: 97}


def fg_bg(text: int, background: Optional[int] = None) -> tuple:
    return FG[text], None if background is None else FG[background] + 10


def coloured_runs(out: bytes) -> list[tuple[tuple, bytes]]:
    """The output as runs of ((foreground, background), text); None stands
    for the terminal's own colour. Adjacent runs of one colour are joined."""
    runs: list[tuple[tuple, bytes]] = []
    state = DEFAULT
    pos = 0
    for m in SGR.finditer(out):
        if m.start() > pos:
            runs.append((state, out[pos:m.start()]))
        pos = m.end()
        fg, bg = state
        codes = [int(c) if c else 0 for c in m.group(1).split(b";")]
        for c in codes:
            if c == 0:
                fg, bg = DEFAULT
            elif 30 <= c <= 37 or 90 <= c <= 97:
                fg = c
            elif c == 39:
                fg = None
            elif 40 <= c <= 47 or 100 <= c <= 107:
                bg = c
            elif c == 49:
                bg = None
        state = (fg, bg)
    if pos < len(out):
        runs.append((state, out[pos:]))
    joined: list[tuple[tuple, bytes]] = []
    for colour, text in runs:
        if joined and joined[-1][0] == colour:
            joined[-1] = (colour, joined[-1][1] + text)
        else:
            joined.append((colour, text))
    return joined


def line_runs(out: bytes) -> list[list[tuple[tuple, bytes]]]:
    """coloured_runs split into lines (the colour state carries over)."""
    lines: list[list[tuple[tuple, bytes]]] = [[]]
    for colour, text in coloured_runs(out):
        parts = text.split(b"\n")
        for i, part in enumerate(parts):
            if i:
                lines.append([])
            if part:
                lines[-1].append((colour, part))
    if not lines[-1]:
        lines.pop()
    return lines


def colour_of(runs: list[tuple[tuple, bytes]], text: bytes) -> list[tuple]:
    """The colours of every run that is exactly `text`."""
    return [c for c, t in runs if t == text]


def plain(out: bytes) -> bytes:
    return SGR.sub(b"", out)


# What a Wine console writes besides the program's text and colours: it hides
# the cursor around each write, erases to the end of a line and moves over
# blank cells instead of writing blanks.
WINE_CURSOR = re.compile(rb"\x1b\[\?25[lh]|\x1b\[K")
WINE_MOVE_RIGHT = re.compile(rb"\x1b\[(\d*)C")
# The console's own colours (attribute 7, light grey on black), which the
# program's default colour is; a Wine console spells them out once another
# colour was set.
WINE_OWN_COLOURS = {b"37": b"39", b"40": b"49"}


CSI = re.compile(rb"\x1b\[([0-9;?]*)([A-Za-z])")


def screen(out: bytes) -> tuple[list[bytes], list[bytes]]:
    """What a terminal shows of a stream, from either target (a Wine console
    draws the same text with sequences of its own): the lines at the end,
    and every state a line was in when the cursor went back to its start."""
    lines, states, row, col = [b""], [], 0, 0
    pos = 0
    while pos < len(out):
        m = CSI.match(out, pos)
        if m:
            params, final = m.groups()
            if final == b"K":  # erase to the end of the line
                lines[row] = lines[row][:col]
            elif final == b"C":  # move right
                col += int(params or b"1")
            pos = m.end()
            continue
        byte = out[pos:pos + 1]
        pos += 1
        if byte == b"\r":
            states.append(lines[row])
            col = 0
        elif byte == b"\n":
            row, col = row + 1, 0
            if row == len(lines):
                lines.append(b"")
        else:
            line = lines[row].ljust(col)
            lines[row] = line[:col] + byte + line[col + 1:]
            col += 1
    return lines, states


def console_output(dirscry, out: bytes) -> bytes:
    """What a terminal got (run_console), as the Linux build writes it to
    one: on Windows the Wine console's cursor sequences dropped, its moves
    over blank cells written as blanks, CR LF as LF and the console's own
    colours as the terminal's default ones."""
    if not dirscry.is_windows:
        return out
    out = WINE_CURSOR.sub(b"", out)
    out = WINE_MOVE_RIGHT.sub(lambda m: b" " * int(m.group(1) or 1), out)
    out = out.replace(b"\r\n", b"\n")
    return SGR.sub(lambda m: b"\x1b[" + b";".join(WINE_OWN_COLOURS.get(c, c)
                                                    for c in m.group(1).split(b";")) + b"m", out)


def run_with_unreadable(exe: pathlib.Path, args: list[str], unreadable: pathlib.Path):
    """Runs the Linux build with one directory made unreadable, as a user who
    cannot read it: root reads every directory, so as root the run goes
    through `unshare --user`. Skips the test where that cannot be done."""
    import pytest
    import shutil
    import subprocess

    command = [os.fspath(exe), *args]
    if os.geteuid() == 0:
        unshare = shutil.which("unshare")
        if unshare is None:
            pytest.skip("running as root without unshare: every directory is readable")
        command = [unshare, "--user", *command]
    unreadable.chmod(0)
    try:
        done = subprocess.run(command, env={"LANG": "C.UTF-8"}, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=120)
    finally:
        unreadable.chmod(0o755)
    if command[0] != os.fspath(exe) and b"unshare failed" in done.stderr:
        pytest.skip("running as root where user namespaces are not allowed (a chroot, a container)")
    return done

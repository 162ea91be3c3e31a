#!/usr/bin/python3
"""The README's pictures, made by the program itself.

Builds a small fixture tree under a fixed path (fixed names, sizes, modes and
times), runs the real dirscry with --color=always in a fixed environment and
turns each terminal output into an SVG with rich's SVG export. The same
program and the same rich give the same bytes on every machine:

* the tree always lives at FIXTURE, recreated on every run, so the paths in
  the output never depend on a temporary directory's name;
* sizes, modes and times are set explicitly (files are sparse, so a "6 MB"
  program costs no disk), and the program runs under TZ=UTC;
* the environment is built from scratch (no NO_COLOR, no user PATH);
* no picture shows what varies from run to run (the summary's elapsed time);
* rich gets a fixed width, colour theme, title and unique_id (by default its
  unique_id is a checksum of the content, which is stable but opaque; naming
  it after the picture keeps the CSS class names readable and stable).

Usage (normally through scripts/pictures, which builds the program first):

    tools/pictures.py --exe build/native/dirscry [--out docs]   # write the SVGs
    tools/pictures.py --exe build/native/dirscry --check        # compare with docs/
"""

from __future__ import annotations

import argparse
import calendar
import dataclasses
import difflib
import fcntl
import html
import io
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time
from typing import Dict, List, Optional, Sequence

ROOT = pathlib.Path(__file__).resolve().parents[1]
DOCS = ROOT / "docs"
# A fixed path the script owns: it is part of every picture.
FIXTURE = pathlib.Path("/tmp/dirscry-pictures")
# Two runs at once (a test and a hand-made run) would rebuild one tree.
LOCK = pathlib.Path("/tmp/dirscry-pictures.lock")


@dataclasses.dataclass(frozen=True)
class File:
    mode: int
    size: int
    written: str  # "YYYY-MM-DD HH:MM:SS", UTC


@dataclasses.dataclass(frozen=True)
class Link:
    target: str
    written: str


@dataclasses.dataclass(frozen=True)
class Dir:
    mode: int


# A user's bin, a self-built Python under /opt, the system's /usr/bin and a
# merged-/usr /bin link, a world-writable directory for the PATH check. On
# Linux the execute bits decide which files take the EXE colour.
TREE: Dict[str, object] = {
    "home/bin/python3": File(0o755, 2_148, "2025-05-02 08:14:27"),
    "opt/python/bin/pydoc3": File(0o755, 98, "2025-04-08 10:02:11"),
    "opt/python/bin/python3": File(0o755, 6_402_512, "2025-04-08 10:02:11"),
    "opt/python/bin/python3.dll": File(0o644, 4_476_928, "2025-04-08 10:02:13"),
    "opt/python/bin/pyvenv.cfg": File(0o444, 176, "2025-04-08 10:02:14"),
    "usr/bin/pydoc3": File(0o755, 79, "2024-12-18 21:33:05"),
    "usr/bin/python3": Link("python3.11", "2025-01-09 07:45:30"),
    "usr/bin/python3-config": File(0o755, 3_227, "2024-12-18 21:33:05"),
    "usr/bin/python3.11": File(0o755, 6_831_736, "2024-12-18 21:33:05"),
    "bin": Link("usr/bin", "2024-11-30 12:00:00"),
    # Others may write, the group may not: the check's message then names
    # no group, whatever the user's own groups are.
    "shared": Dir(0o757),
}
DIRECTORY_MODE = 0o755
DIRECTORY_TIME = "2025-01-01 00:00:00"  # never shown, fixed all the same


@dataclasses.dataclass(frozen=True)
class Picture:
    name: str           # docs/<name>.svg
    title: str          # the window title in the picture
    args: List[str]     # dirscry's arguments (--color=always is added)
    path: List[str]     # PATH pieces under FIXTURE; "" is an empty piece
    code: int           # the exit code the run must end with
    width: int          # terminal columns (COLUMNS and the picture's width)


LISTING_PATH = ["home/bin", "opt/python/bin", "usr/bin"]
COMMAND_PATH = ["home/bin", "opt/python/bin", "usr/bin", "bin"]
CHECKED_PATH = ["home/.local/bin", "home/bin", "shared", "opt/python/bin", "usr/bin", "bin", ""]

# One row per picture. The summary (-u, part of -l) is left out: it shows the
# run's elapsed time.
PICTURES = [
    Picture("listing", "dirscry: a long listing with a highlight",
            ["py*", "-n", "-S", "-dw", "-a", "-hus=python3"], LISTING_PATH, 0, 108),
    Picture("conflicts", "dirscry: which command runs, and what it shadows",
            ["*", "-x", "--conflicts", "-S"], COMMAND_PATH, 0, 108),
    Picture("path-check", "dirscry: is PATH sound?",
            ["--path-check", "-n"], CHECKED_PATH, 2, 108),
    Picture("explain", "dirscry: why this python3 runs",
            ["--explain", "python3"], COMMAND_PATH, 0, 156),
]

# Windows Terminal's default colours ("Campbell"): the program's home console.
THEME_COLOURS = dict(
    background=(12, 12, 12), foreground=(204, 204, 204),
    normal=[(12, 12, 12), (197, 15, 31), (19, 161, 14), (193, 156, 0),
            (0, 55, 218), (136, 23, 152), (58, 150, 221), (204, 204, 204)],
    bright=[(118, 118, 118), (231, 72, 86), (22, 198, 12), (249, 241, 165),
            (59, 120, 255), (180, 0, 158), (97, 214, 214), (242, 242, 242)])


class PictureError(Exception):
    pass


def utc(text: str) -> int:
    return calendar.timegm(time.strptime(text, "%Y-%m-%d %H:%M:%S"))


def make_fixture() -> None:
    """Recreates FIXTURE with exactly the entries of TREE."""
    if FIXTURE.is_symlink() or (FIXTURE.exists() and not FIXTURE.is_dir()):
        raise PictureError(f"{FIXTURE} is not a directory this script made; remove it")
    if FIXTURE.exists():
        if FIXTURE.stat().st_uid != os.geteuid():
            raise PictureError(f"{FIXTURE} belongs to another user; remove it")
        shutil.rmtree(FIXTURE)
    FIXTURE.mkdir(DIRECTORY_MODE)
    for name, entry in TREE.items():
        path = FIXTURE / name
        path.parent.mkdir(DIRECTORY_MODE, parents=True, exist_ok=True)
        if isinstance(entry, Link):
            path.symlink_to(entry.target)
            os.utime(path, (utc(entry.written),) * 2, follow_symlinks=False)
        elif isinstance(entry, Dir):
            path.mkdir()
            os.chmod(path, entry.mode)
        else:
            with open(path, "wb") as f:
                f.truncate(entry.size)  # sparse: only the size matters
            os.chmod(path, entry.mode)
            os.utime(path, (utc(entry.written),) * 2)
    # Last, since adding an entry changes a directory's time.
    for directory, _, _ in os.walk(FIXTURE):
        os.utime(directory, (utc(DIRECTORY_TIME),) * 2)


def run_program(exe: pathlib.Path, picture: Picture) -> str:
    """The program's standard output for the picture, checked for its exit code."""
    pieces = [os.fspath(FIXTURE / piece) if piece else "" for piece in picture.path]
    env = {"PATH": ":".join(pieces), "HOME": os.fspath(FIXTURE / "home"), "TZ": "UTC",
           "LC_ALL": "C.UTF-8", "COLUMNS": str(picture.width), "TERM": "xterm-256color"}
    r = subprocess.run([os.fspath(exe), *picture.args, "--color=always"], env=env, cwd=FIXTURE,
                       stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if r.returncode != picture.code or r.stderr:
        raise PictureError(f"picture {picture.name}: dirscry ended with code {r.returncode} "
                           f"(expected {picture.code}); standard error:\n"
                           + r.stderr.decode("utf-8", "replace"))
    return r.stdout.decode("utf-8")


def shown_command(args: Sequence[str]) -> str:
    """The command line as a user types it: masks in double quotes."""
    return " ".join(f'"{a}"' if any(c in a for c in "*?[ ") else a for a in ["dirscry", *args])


def render(picture: Picture, output: str) -> str:
    try:
        from rich.console import Console
        from rich.terminal_theme import TerminalTheme
        from rich.text import Text
    except ImportError:
        raise PictureError("python3-rich is missing: apt-get install python3-rich")
    console = Console(record=True, width=picture.width, file=io.StringIO(), force_terminal=True,
                      color_system="truecolor", legacy_windows=False, no_color=False,
                      markup=False, emoji=False, highlight=False, _environ={})
    text = Text.from_ansi(output)
    for line in text.split("\n"):
        if line.cell_len > picture.width:
            raise PictureError(f"picture {picture.name}: a line is wider than {picture.width} "
                               f"columns: {line.plain!r}")
    console.print(Text("$ " + shown_command(picture.args), style="bold"))
    console.print(text)
    # rich 13.3 gives the last line no clip path, so text on it would point
    # at a missing element; an empty last line holds only its line break.
    console.print()
    theme = TerminalTheme(THEME_COLOURS["background"], THEME_COLOURS["foreground"],
                          THEME_COLOURS["normal"], THEME_COLOURS["bright"])
    svg = console.export_svg(title=picture.title, theme=theme, unique_id=f"dirscry-{picture.name}")
    ids = set(re.findall(r' id="([^"]+)"', svg))
    for clip, content in re.findall(r'<text [^>]*clip-path="url\(#([^)]+)\)"[^>]*>([^<]*)</text>', svg):
        if clip not in ids and content.strip():
            raise PictureError(f"picture {picture.name}: text {content!r} has no clip path {clip}")
    return svg


def lock_fd() -> int:
    """The lock file, opened for reading: another user's lock file locks too
    (a sticky /tmp may refuse to create over it)."""
    try:
        return os.open(LOCK, os.O_RDONLY)
    except FileNotFoundError:
        return os.open(LOCK, os.O_RDONLY | os.O_CREAT, 0o644)


def make_pictures(exe: pathlib.Path, out: pathlib.Path) -> List[pathlib.Path]:
    """Writes every picture into out; the fixture is removed afterwards."""
    out.mkdir(parents=True, exist_ok=True)
    written = []
    umask = os.umask(0o022)  # the directories' modes
    try:
        with open(lock_fd(), "rb") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            make_fixture()
            try:
                for picture in PICTURES:
                    path = out / f"{picture.name}.svg"
                    path.write_text(render(picture, run_program(exe, picture)),
                                    encoding="utf-8", newline="\n")
                    written.append(path)
            finally:
                shutil.rmtree(FIXTURE)
    finally:
        os.umask(umask)
    return written


def shown_lines(svg: str) -> List[str]:
    """The text a picture shows, line by line (its colours left out)."""
    lines: Dict[str, str] = {}
    for y, content in re.findall(r'<text class="[^"]*-r\d+" x="[^"]*" y="([^"]*)"[^>]*>([^<]*)</text>', svg):
        lines[y] = lines.get(y, "") + html.unescape(content).replace("\xa0", " ").rstrip("\n")
    return [lines[y].rstrip() for y in sorted(lines, key=float)]


def picture_problem(name: str, made: pathlib.Path, committed: pathlib.Path) -> Optional[str]:
    """How docs/<name>.svg differs from the picture just made, or None."""
    file = f"{name}.svg"
    new, old = made / file, committed / file
    if not old.exists():
        return f"docs/{file}: missing (run scripts/pictures)"
    if new.read_bytes() == old.read_bytes():
        return None
    diff = list(difflib.unified_diff(shown_lines(old.read_text("utf-8")),
                                     shown_lines(new.read_text("utf-8")),
                                     f"docs/{file} (committed)", f"{file} (made now)", lineterm=""))
    return (f"docs/{file}: no longer matches what the program writes (run scripts/pictures):\n"
            + ("\n".join(diff[:40]) if diff else "the same text; its colours or layout differ"))


def stray_pictures(committed: pathlib.Path) -> List[str]:
    """The SVGs in the folder that no picture makes."""
    known = {f"{p.name}.svg" for p in PICTURES}
    return sorted(p.name for p in committed.glob("*.svg") if p.name not in known)


def stale_pictures(made: pathlib.Path, committed: pathlib.Path) -> List[str]:
    """One message per picture that differs, is missing or is no longer made."""
    problems = [picture_problem(p.name, made, committed) for p in PICTURES]
    problems += [f"docs/{name}: not made by any picture of tools/pictures.py"
                 for name in stray_pictures(committed)]
    return [p for p in problems if p]


def main(argv: Sequence[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--exe", type=pathlib.Path, default=ROOT / "build" / "native" / "dirscry")
    parser.add_argument("--out", type=pathlib.Path, default=DOCS)
    parser.add_argument("--check", action="store_true",
                        help="make the pictures in a temporary folder and compare them with docs/")
    args = parser.parse_args(argv)
    if not args.exe.is_file():
        print(f"pictures: no program at {args.exe} (scripts/pictures builds it)", file=sys.stderr)
        return 1
    try:
        if not args.check:
            for path in make_pictures(args.exe.resolve(), args.out):
                print(f"wrote {path}")
            return 0
        with tempfile.TemporaryDirectory(prefix="dirscry-pictures-") as tmp:
            make_pictures(args.exe.resolve(), pathlib.Path(tmp))
            problems = stale_pictures(pathlib.Path(tmp), DOCS)
    except PictureError as e:
        print(f"pictures: {e}", file=sys.stderr)
        return 1
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

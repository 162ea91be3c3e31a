"""Colours of the listing on a terminal (SGR sequences on Linux, a Wine
console on a pseudo-terminal under Wine): file types, error lines, -hn, the
two highlight strings and their letter case; and no escape byte at all when
standard output is not a terminal."""

from __future__ import annotations

import dataclasses
import os
import re

import pytest

from search_fixtures import DEFAULT, console_output, fg_bg, line_runs, plain, put

GREEN, CYAN, YELLOW, DARK_YELLOW = fg_bg(10), fg_bg(11), fg_bg(14), fg_bg(6)
BPL = fg_bg(15, 8)
ERROR = fg_bg(15, 4)
HIGHLIGHT, HIGHLIGHT2 = fg_bg(15, 9), fg_bg(0, 10)
MAGENTA, TAG_YELLOW = fg_bg(13), fg_bg(14)


@pytest.fixture
def typed(tmp_path):
    d = tmp_path / "bin"
    for name in ("tool.exe", "lib.DLL", "run.bat", "run.cmd", "pkg.bpl", "notes.txt"):
        put(d / name, 3)
    return d


def on_terminal(dirscry, args, path):
    """The run with standard output on a terminal, its output as the Linux
    build writes it there (see console_output)."""
    r = dirscry.run_console(args, path=path)
    return dataclasses.replace(r, out=console_output(dirscry, r.out))


def unreadable_size(dirscry, path):
    """A file whose size cannot be read: a dangling link on Linux; a FIFO
    under Wine, which lists no dangling link and reports no size for a FIFO."""
    if dirscry.is_windows:
        os.mkfifo(path)
    else:
        path.symlink_to(path.with_name("nowhere" + path.suffix))


def line_colours(out: bytes, separators: str = "/\\") -> dict[str, set]:
    """File name (last path part) -> the set of colours its line is written in."""
    result = {}
    for runs in line_runs(out):
        text = b"".join(t for _, t in runs).decode("utf-8", "surrogateescape")
        name = re.split("[" + re.escape(separators) + "]", text)[-1]
        result[name] = {c for c, _ in runs}
    return result


def test_lines_are_coloured_by_file_type(dirscry, typed):
    r = on_terminal(dirscry, ["*"], [typed])
    assert r.code == 0
    assert line_colours(r.out) == {
        "tool.exe": {GREEN}, "lib.DLL": {CYAN}, "run.bat": {YELLOW}, "run.cmd": {DARK_YELLOW},
        "pkg.bpl": {BPL}, "notes.txt": {DEFAULT},
    }


def test_a_blank_after_the_extension_makes_no_type(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("a Windows name cannot end with a blank")
    # Linux allows such names; the blank is part of the extension.
    d = tmp_path / "bin"
    for name in ("tool.exe ", "run.bat\t", "lib.dll"):
        put(d / name, 3)
    colours = line_colours(dirscry.run_tty(["*"], path=[d]).out, "/")
    # On a terminal the tab is shown as an escape.
    assert colours == {"tool.exe ": {DEFAULT}, "run.bat\\x09": {DEFAULT}, "lib.dll": {CYAN}}


@pytest.mark.parametrize("args, off", [
    (["-hn"], {"tool.exe", "lib.DLL", "run.bat", "run.cmd", "pkg.bpl"}),
    (["-he=0"], {"tool.exe"}),
    (["-hd=0", "-hp=0"], {"lib.DLL", "pkg.bpl"}),
    (["-hb=0", "-hc=0"], {"run.bat", "run.cmd"}),
])
def test_type_colours_can_be_switched_off(dirscry, typed, args, off):
    colours = line_colours(on_terminal(dirscry, ["*", *args], [typed]).out)
    assert {name for name, c in colours.items() if c == {DEFAULT}} == off | {"notes.txt"}


def test_error_line_colours_win_over_the_type_and_survive_hn(dirscry, typed):
    unreadable_size(dirscry, typed / "broken.dll")
    broken = dirscry.path(typed / "broken.dll").encode()
    for extra in ([], ["-hn"]):
        r = on_terminal(dirscry, ["*.dll", "-s", "-sb=name", *extra], [typed])
        lines = line_runs(r.out)
        assert lines[0] == [(ERROR, b"- | " + broken)]
        assert {c for c, _ in lines[1]} == ({DEFAULT} if extra else {CYAN})
        # The error list: its head in the error colours, the part magenta and
        # the file name yellow in double quotes.
        assert lines[2] == [(ERROR, b"Errors: 1")]
        assert lines[3] == [
            (DEFAULT, b"   1. [FileSize] Cannot read "), (MAGENTA, b"size"),
            (DEFAULT, b" of the file: "),
            (TAG_YELLOW, b'"' + broken + b'"'),
        ]


def test_highlight_strings_inside_lines(dirscry, tmp_path):
    d = tmp_path / "Winter"
    put(d / "twin-WIN.txt")
    put(d / "win.exe")
    path = dirscry.path_dir(d).encode()
    # Whatever the test's own directory holds is marked as well.
    above = [(HIGHLIGHT, w.encode()) for w in re.findall("(?i)win", str(tmp_path))]

    def marked(args):
        r = on_terminal(dirscry, ["*", "-sb=name", *args], [d])
        return [[(c, t) for c, t in runs if c in (HIGHLIGHT, HIGHLIGHT2)]
                for runs in line_runs(r.out)]

    # Letter case ignored by default: "Win" of the directory is marked too.
    exact = [m for m in above if m[1] == b"win"]
    assert marked(["-hus=win"]) == [
        above + [(HIGHLIGHT, b"Win"), (HIGHLIGHT, b"win"), (HIGHLIGHT, b"WIN")],
        above + [(HIGHLIGHT, b"Win"), (HIGHLIGHT, b"win")],
    ]
    assert marked(["-hus=win", "-husc=1"]) == [exact + [(HIGHLIGHT, b"win")],
                                               exact + [(HIGHLIGHT, b"win")]]
    assert marked(["-hus=win", "-husc"]) == marked(["-hus=win", "-husc=1"])
    assert marked(["-hus2=.txt"]) == [[(HIGHLIGHT2, b".txt")], []]
    assert marked(["-hus=win", "-hus2=.exe", "-husc=1"]) == [
        exact + [(HIGHLIGHT, b"win")], exact + [(HIGHLIGHT, b"win"), (HIGHLIGHT2, b".exe")]]
    # The rest of an EXE line keeps its type colour around the marks.
    r = on_terminal(dirscry, ["win.exe", "-hus=.ex", "-husc=1"], [d])
    assert line_runs(r.out)[0] == [(GREEN, path + b"win"), (HIGHLIGHT, b".ex"), (GREEN, b"e")]
    # -hn drops the type colour, not the marks.
    r = on_terminal(dirscry, ["win.exe", "-hus=.ex", "-husc=1", "-hn"], [d])
    assert line_runs(r.out)[0] == [(DEFAULT, path + b"win"), (HIGHLIGHT, b".ex"), (DEFAULT, b"e")]


def test_without_a_terminal_no_escape_byte_is_written(dirscry, typed):
    unreadable_size(dirscry, typed / "broken.exe")  # an error line and the error list
    r = dirscry.run(["*", "-l", "-hus=run", "-hus2=o", "-s"], path=[typed])
    assert r.code == 0
    assert b"\x1b" not in r.out
    assert len(r.lines) > 6
    # The same listing on a terminal differs only by its colour sequences.
    tty = on_terminal(dirscry, ["*", "-l", "-hus=run", "-hus2=o", "-s"], [typed])
    drop_time = lambda text: [l for l in text.split(b"\n") if not l.startswith(b"Elapsed")]
    assert drop_time(plain(tty.out)) == drop_time(r.out.replace(b"\r\n", b"\n"))

"""Text from outside the program cannot control the terminal: on a terminal
(a console on Windows) names, version strings, names in the error list and
PATH pieces show control characters and malformed UTF-8 as \\xHH escapes; on
a pipe the bytes stay exact."""

from __future__ import annotations

import os
import re

import pytest

from search_fixtures import put
from test_version_info import pe_file, version_block

# Every escape sequence: SGR colours, and the cursor and erase sequences a
# Wine console adds of its own.
CSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
HOSTILE = "Evil\x1b]0;owned\x07\x1b[2J\rCorp"
HOSTILE_SAFE = b"Evil\\x1B]0;owned\\x07\\x1B[2J\\x0DCorp"


def visible(out: bytes) -> bytes:
    """What a console showed: escape sequences dropped, and the line breaks a
    Wine console adds at 80 columns joined up again."""
    return CSI.sub(b"", out).replace(b"\r\n", b"\n").replace(b"\n", b"")


def assert_no_raw_controls(out: bytes) -> None:
    text = CSI.sub(b"", out).replace(b"\r\n", b"").replace(b"\n", b"")
    assert not re.search(rb"[\x00-\x1f\x7f]", text), text


@pytest.fixture
def hostile_exe(tmp_path):
    d = tmp_path / "bin"
    block = version_block([(0x0409, 1200)], {"040904b0": {"CompanyName": HOSTILE}})
    put(d / "app.exe", data=pe_file(block))
    return d


def test_version_strings_are_escaped_on_a_terminal_and_exact_on_a_pipe(dirscry, hostile_exe):
    tty = dirscry.run_console(["app.exe", "-vi"], path=[hostile_exe])
    assert tty.code == 0
    assert b"CompanyName: " + HOSTILE_SAFE in visible(tty.out)
    assert_no_raw_controls(tty.out)
    pipe = dirscry.run(["app.exe", "-vi"], path=[hostile_exe])
    assert b"CompanyName: " + HOSTILE.encode() in pipe.out


def test_path_pieces_are_escaped_on_a_terminal_and_exact_on_a_pipe(dirscry, tmp_path):
    piece = "x\x1b[31mred\x07z"  # trimmed at its ends, as every piece is
    tty = dirscry.run_console(["-ld"], path=[tmp_path, piece])
    assert tty.code == 0
    assert b"x\\x1B[31mred\\x07z" in visible(tty.out)
    assert_no_raw_controls(tty.out)
    pipe = dirscry.run(["-ld"], path=[tmp_path, piece])
    assert pipe.lines[1] == piece


@pytest.mark.parametrize("args, env, coloured", [
    ([], {}, True),
    (["--color=never"], {}, False),
    ([], {"NO_COLOR": "1"}, False),
    (["--color=always"], {"NO_COLOR": "1"}, True),
])
def test_colours_on_a_console(dirscry, hostile_exe, args, env, coloured):
    # The program's own colours are not escaped; a Windows console turns its
    # attributes into SGR sequences too.
    r = dirscry.run_console(["app.exe", *args], path=[hostile_exe], env=env)
    assert bool(re.search(rb"\x1b\[92[;m]", r.out)) == coloured  # EXE green
    if not coloured:
        assert not re.search(rb"\x1b\[(9[0-7]|3[0-7])[;m]", r.out)
    assert visible(r.out).endswith(b"app.exe")


def test_names_are_escaped_on_a_terminal_and_exact_on_a_pipe(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Windows names hold no control characters")
    d = tmp_path / "bin"
    d.mkdir()
    names = {b"a\x1b]0;owned\x07.txt": b"a\\x1B]0;owned\\x07.txt",
             b"b\x1b[2J\r.txt": b"b\\x1B[2J\\x0D.txt",
             b"c\xff\xc3.txt": b"c\\xFF\\xC3.txt",
             b"d\xc2\x9b31m.txt": b"d\\xC2\\x9B31m.txt",     # C1 CSI
             b"e\xc3\xa9\tf.txt": b"e\xc3\xa9\\x09f.txt"}      # a letter stays, the tab goes
    for name in names:
        with open(os.path.join(os.fsencode(d), name), "wb") as f:
            f.write(b"1")
    prefix = os.fsencode(d) + b"/"
    tty = dirscry.run_tty(["*", "-sb=name"], path=[d])
    lines = CSI.sub(b"", tty.out).split(b"\n")[:-1]
    assert lines == [prefix + names[n] for n in sorted(names)]
    pipe = dirscry.run(["*", "-sb=name"], path=[d])
    assert pipe.out.split(b"\n")[:-1] == [prefix + n for n in sorted(names)]
    # -0 on a terminal too; a program reading it gets the bytes.
    tty0 = dirscry.run_tty(["*", "-0", "-sb=name"], path=[d])
    assert tty0.out.split(b"\0")[:-1] == [prefix + names[n] for n in sorted(names)]


def test_names_in_the_error_list_are_escaped_on_a_terminal(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("a dangling link is a Linux fixture")
    d = tmp_path / "bin"
    d.mkdir()
    os.symlink(tmp_path / "gone", os.path.join(os.fsencode(d), b"x\x1b[2J.exe"))
    tty = dirscry.run_tty(["*", "-S"], path=[d])
    shown = CSI.sub(b"", tty.out)
    assert b'[FileSize] Cannot read size of the file: "' + os.fsencode(d) + b'/x\\x1B[2J.exe"' in shown
    assert_no_raw_controls(tty.out)
    pipe = dirscry.run(["*", "-S"], path=[d])
    assert b'/x\x1b[2J.exe"' in pipe.out

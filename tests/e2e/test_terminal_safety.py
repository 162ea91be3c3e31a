"""Text from outside the program cannot control the terminal: on a terminal
(a console on Windows), and wherever colours are asked for (--color=always,
for less -R), names, version strings, names in the error list and PATH
pieces show control characters and malformed UTF-8 as \\xHH escapes; on a
pipe without colours, and in --json and -0 data, the bytes stay exact."""

from __future__ import annotations

import json
import os
import re
import shutil
import subprocess

import pytest

from search_fixtures import DEFAULT, SGR, fg_bg, line_runs, put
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


@pytest.fixture(params=["name", "version string", "PATH piece"])
def outside_text(request, dirscry, tmp_path, hostile_exe):
    """(arguments, PATH, the raw bytes, their escaped form) for one kind of
    outside text that holds control bytes."""
    if request.param == "name":
        if dirscry.is_windows:
            pytest.skip("Windows names hold no control characters")
        d = tmp_path / "names"
        d.mkdir()
        with open(os.path.join(os.fsencode(d), b"x\x1b[2Jy.txt"), "wb") as f:
            f.write(b"1")
        return ["x*"], [d], b"x\x1b[2Jy.txt", b"x\\x1B[2Jy.txt"
    if request.param == "version string":
        return ["app.exe", "-vi"], [hostile_exe], HOSTILE.encode(), HOSTILE_SAFE
    piece = "x\x1b[31mred\x07z"
    return ["-ld"], [tmp_path, piece], piece.encode(), b"x\\x1B[31mred\\x07z"


def test_colours_asked_for_escape_outside_text_as_a_terminal_does(dirscry, outside_text):
    args, path, raw, safe = outside_text
    coloured = dirscry.run([*args, "--color=always"], path=path)
    assert coloured.code == 0
    assert safe in CSI.sub(b"", coloured.out)
    assert_no_raw_controls(coloured.out)
    # Without colours a pipe gets the exact bytes.
    for extra in ([], ["--color=never"]):
        assert raw in dirscry.run([*args, *extra], path=path).out, extra


def test_data_keeps_exact_bytes_when_colours_are_asked_for(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Windows names hold no control characters")
    d = tmp_path / "bin"
    d.mkdir()
    name = os.fsencode(d) + b"/x\x1b[2Jy.txt"
    with open(name, "wb") as f:
        f.write(b"1")
    r = dirscry.run(["x*", "-0", "--color=always"], path=[d])
    assert r.out == name + b"\0"
    r = dirscry.run(["x*", "--json", "--color=always"], path=[d])
    record = json.loads(r.out.split(b"\n")[0])
    assert record["data"]["path"]["text"].encode() == name


@pytest.fixture
def markup_named(dirscry, tmp_path):
    """A file whose size cannot be read, named like colour markup: on Linux a
    dangling link "gone<color=cyan>.exe" whose full path also holds
    "</color>" (across two directories, as "/" cannot stand in a name) and
    "<color=red>"; under Wine, which cannot search a directory with "<" in
    its name, a FIFO of that name in a plain directory."""
    d = tmp_path / "bin" if dirscry.is_windows else tmp_path / "a<" / "color>b<color=red>c<" / "color>d"
    d.mkdir(parents=True)
    name = d / "gone<color=cyan>.exe"
    if dirscry.is_windows:
        os.mkfifo(name)  # Wine reports no size for a FIFO
    else:
        name.symlink_to("missing.exe")
    return d


def test_names_that_look_like_markup_show_literally(dirscry, markup_named):
    d = markup_named
    args = ["gone*", "-S"]
    pipe = dirscry.run(args, path=[d])
    assert pipe.code == 0
    listed = pipe.lines[0].split(" | ")[-1]
    assert listed == dirscry.path(d / "gone<color=cyan>.exe")
    shown = f'"{listed}"'.encode()
    prefix = b"   1. [FileSize] Cannot read "
    assert pipe.out.replace(b"\r\n", b"\n").split(b"\n")[-3:] == [
        b"Errors: 1", prefix + b"size of the file: " + shown, b""]
    # In colour the whole name is yellow, the program's own colours as ever.
    coloured = dirscry.run([*args, "--color=always"], path=[d])
    runs = line_runs(coloured.out.replace(b"\r\n", b"\n"))
    assert runs[-1] == [(DEFAULT, prefix), (fg_bg(13), b"size"), (DEFAULT, b" of the file: "),
                        (fg_bg(14), shown)]
    assert b"".join(t for _, t in runs[0]).endswith(listed.encode())
    # The JSON message names it as it stands too.
    record = json.loads(dirscry.run([*args, "--json"], path=[d]).out.split(b"\n")[0])
    assert record["data"]["errors"] == [
        {"context": "FileSize", "message": "Cannot read size of the file: " + shown.decode()}]


def test_a_program_file_name_that_looks_like_markup_shows_literally(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip('a Windows file name cannot hold "<", ">" or "/"')
    # Its full path holds "</color>" too; the program names itself by the last part.
    d = tmp_path / "a<"
    d.mkdir()
    name = "color>x<color=red>y"
    exe = d / name
    shutil.copy(dirscry.exe, exe)
    r = subprocess.run([exe, "-lm"], capture_output=True, cwd=tmp_path, timeout=60)
    assert (r.returncode, r.stdout) == (2, b"")
    lines = r.stderr.decode().splitlines()
    assert any(l.startswith(f"Usage: {name} FILES [-c]") for l in lines), lines
    assert lines[-1] == f"Try {name} --help for more info."
    for args in (["-h"], ["-h", "--color=always"]):
        out = subprocess.run([exe, *args], capture_output=True, timeout=60).stdout
        text = SGR.sub(b"", out).decode()
        assert f"  {name} *.exe *.dll -lm 10" in text
        assert f"E.g.: {name} --path-check -n" in text

"""Messages go to standard error and standard output holds only what was asked
for, so a message never reaches the next program of a pipe. Messages keep
their colours where standard error is a terminal (a console on Windows) and
are plain elsewhere, whatever standard output is."""

from __future__ import annotations

import re
import shutil
import subprocess

import pytest

from search_fixtures import DEFAULT, coloured_runs, colour_of, fg_bg, put

HINT = 'Hint: Option "-sd" will not be used. Not specified column to sort in the "-sb" option.'
NOT_FOUND = "dirscry-no-such-command"
# The escape sequences a Wine console adds that are no colours.
CURSOR = re.compile(rb"\x1b\[[0-9;?]*[A-Za-ln-z]")


@pytest.fixture
def bin_dir(tmp_path):
    d = tmp_path / "bin"
    put(d / "tool.txt", 3)
    return d


def test_no_message_reaches_standard_output(dirscry, bin_dir):
    tool = dirscry.path(bin_dir / "tool.txt")
    # args, PATH (the bin directory unless None), exit code, what standard
    # output holds (its first lines), the first line of standard error
    cases = {
        "nothing found": ([NOT_FOUND], True, 2, [], "No files found."),
        "no command found": ([NOT_FOUND, "-x"], True, 2, [], "No files found."),
        "nothing found, with the summary": ([NOT_FOUND, "-u"], True, 2,
                                            ["Files: 0", "Total size: 0 bytes  [ 0 bytes]"],
                                            "No files found."),
        "invalid mask": (["[z"], True, 2, [], 'EConvertError: The char set in mask "[z" is not valid!'),
        "bad value": (["tool.txt", "-lm=x"], True, 2, [], 'Invalid value for "--limit" option: x'),
        "unknown option": (["tool.txt", "--nope"], True, 2, [],
                           "nope - Unregistered option  (Position: 2)"),
        "no mask": (["-n"], True, 2, [], "You must provide at least one file name/mask."),
        "bad document kind": (["--generate=html"], True, 2, [],
                              'Invalid value for "--generate" option: html'),
        "hint beside a listing": (["tool.txt", "-sd=d"], True, 0, [tool], HINT),
        "hint beside -ld": (["-ld", "-sd=d"], True, 0, [dirscry.path(bin_dir)], HINT),
        "PATH not set": (["--path-check"], False, 2, [], "PATH is not set."),
    }
    got, expected = {}, {}
    for name, (args, on_path, code, out, message) in cases.items():
        r = dirscry.run(args, path=[bin_dir] if on_path else None, cwd=bin_dir)
        got[name] = (r.code, r.lines[:len(out)], message in r.text, r.err_lines[:1])
        expected[name] = (code, out, False, [message])
        if not out:
            assert r.out == b"", name
    assert got == expected


def test_nothing_found_gives_the_next_program_of_a_pipe_nothing(dirscry, bin_dir):
    if shutil.which("xargs") is None:
        pytest.skip("no xargs")
    # dirscry NAME | xargs -r ls -l: with nothing found, ls does not run.
    r = dirscry.run([NOT_FOUND], path=[bin_dir])
    assert (r.code, r.err_lines) == (2, ["No files found."])
    ran = subprocess.run(["xargs", "-r", "ls", "-l"], input=r.out, capture_output=True, timeout=60)
    assert (ran.returncode, ran.stdout, ran.stderr) == (0, b"", b"")
    if not dirscry.is_windows:
        # A hint does not become an argument either: ls gets the one name.
        r = dirscry.run(["tool.txt", "-sd=d"], path=[bin_dir])
        assert r.err_lines == [HINT]
        ran = subprocess.run(["xargs", "-r", "ls", "-d"], input=r.out, capture_output=True, timeout=60)
        assert (ran.returncode, ran.stdout) == (0, r.out)


ERROR_COLOURS = fg_bg(15, 4)
HINT_COLOURS = fg_bg(15, 2)
COLOURED = [
    (["tool.txt", "-of=x"], "Invalid value for output format: x", ERROR_COLOURS),
    (["tool.txt", "-sd=d"], HINT, HINT_COLOURS),
]


@pytest.mark.parametrize("args,message,colours", COLOURED, ids=["error", "hint"])
def test_messages_are_coloured_where_standard_error_is_a_terminal(dirscry, bin_dir, args, message,
                                                                  colours):
    if dirscry.is_windows:
        # Both streams on one Wine console, which shows attributes as SGR
        # among cursor sequences of its own, and wraps lines at 80 columns.
        r = dirscry.run_console(args, path=[bin_dir])
        shown = coloured_runs(CURSOR.sub(b"", r.out))
        assert colours in [c for c, t in shown if message[:60].encode() in t]
        return
    # Standard error on the terminal, standard output into a pipe: the
    # listing is plain, the message coloured up to its end.
    r = dirscry.run_tty(args, path=[bin_dir], tty="err")
    assert colour_of(coloured_runs(r.err), message.encode()) == [colours]
    assert coloured_runs(r.err)[-1][0] == DEFAULT
    assert b"\x1b" not in r.out


@pytest.mark.parametrize("args,message,colours", COLOURED, ids=["error", "hint"])
def test_messages_are_plain_on_a_pipe_unless_colours_are_asked_for(dirscry, bin_dir, args, message,
                                                                   colours):
    if not dirscry.is_windows:
        # Standard output on the terminal does not colour standard error.
        tty = dirscry.run_tty(args, path=[bin_dir])
        assert b"\x1b" not in tty.err
    r = dirscry.run(args, path=[bin_dir])
    assert r.err_lines[0] == message
    assert b"\x1b" not in r.err
    r = dirscry.run([*args, "--color=always"], path=[bin_dir])
    assert colour_of(coloured_runs(r.err), message.encode()) == [colours]
    r = dirscry.run([*args, "--color=never"], path=[bin_dir])
    assert b"\x1b" not in r.err

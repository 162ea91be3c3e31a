"""The progress line on standard error and Ctrl-C during a run, on both
targets: on Linux the terminals are pseudo-terminals and Ctrl-C is SIGINT;
under Wine the terminal is a Wine console on a pseudo-terminal, and ^C typed
on it reaches the program as the console's CTRL_C_EVENT
(conftest.Target.start_on_terminal). What Wine cannot deliver (Ctrl-Break,
a second Ctrl-C while the first is handled) is tested on the handler itself,
src/platform/interrupt_test.cpp."""

from __future__ import annotations

import re
import time

import pytest

from search_fixtures import SGR, console_output, line_runs, put, screen, DEFAULT

GIB = 1 << 30
SIZE = rb"[\d. ]+ (?:bytes|KB|MB|GB)"
PROGRESS = re.compile(rb"Files \d+ of 4, " + SIZE + rb" of 4\.00 GB(?:, " + SIZE + rb"/s"
                      rb"(?:, \d\d:\d\d:\d\d left)?)? *")
LAUNCHER_NOTE = b"wine_launcher: exit status 0x"


@pytest.fixture
def big_files(tmp_path):
    bin_dir = tmp_path / "bin"
    for i in range(4):
        put(bin_dir / f"big{i}.exe", GIB)  # sparse: reading it costs no disk
    return bin_dir


def interrupted_code(dirscry) -> int:
    # 128 + SIGINT; on Windows STATUS_CONTROL_C_EXIT, what the console gives
    # a program that Ctrl-C ends.
    return 0xC000013A if dirscry.is_windows else 130


def listing_lines(out: bytes) -> int:
    return out.count(b"\n")


def shown_lines(err: bytes) -> list[bytes]:
    """The terminal's lines at the end, without the Windows launcher's note
    of the exit status (it follows the program's output)."""
    lines, _ = screen(err)
    return [l for l in lines if not l.startswith(LAUNCHER_NOTE)]


def test_a_long_read_shows_the_progress_line_on_the_terminal_and_erases_it(dirscry, big_files):
    run = dirscry.start_on_terminal(["*", "--sha2", "-j", "2"], path=[big_files],
                                    stdout_tty=False, stderr_tty=True)
    code, out, err = run.finish(60)
    assert code == 0
    assert listing_lines(out) == 4 and b"\x1b" not in out
    _, states = screen(err)
    assert states and all(PROGRESS.fullmatch(s) for s in states if s.strip()), states
    assert not any(l.strip() for l in shown_lines(err)), "the line is blanked at the end"
    if not dirscry.is_windows:
        assert err.startswith(b"\rFiles ") and b" of 4, " in err
        assert b"/s, " in err and b" left" in err
        last = err.rsplit(b"\r", 2)
        assert last[-1] == b"" and set(last[-2]) == {ord(" ")}, "the line is blanked at the end"


@pytest.mark.parametrize("stdout_tty,stderr_tty", [(False, False), (True, True)],
                         ids=["pipes", "terminals"])
def test_no_progress_line_on_a_pipe_or_with_the_listing_on_the_terminal(dirscry, tmp_path,
                                                                       stdout_tty, stderr_tty):
    put(tmp_path / "bin" / "a.dat", 2 * GIB)
    run = dirscry.start_on_terminal(["*", "--md5", "-j", "1"], path=[tmp_path / "bin"],
                                    stdout_tty=stdout_tty, stderr_tty=stderr_tty)
    code, out, err = run.finish(60)
    assert code == 0 and b"a.dat" in out
    assert b"Files " not in err
    if not (dirscry.is_windows and stdout_tty):  # one console holds both streams there
        assert err == b""


@pytest.mark.parametrize("jobs", ["1", "3"])
def test_ctrl_c_stops_promptly_erases_the_line_and_exits_with_130(dirscry, big_files, jobs):
    run = dirscry.start_on_terminal(["*", "--crc", "--md5", "--sha1", "--sha2", "-j", jobs],
                                    path=[big_files], stdout_tty=False, stderr_tty=True)
    run.read_until(b"Files ", 30)
    time.sleep(0.3)
    run.interrupt()
    started = time.monotonic()
    code, out, err = run.finish(30)
    assert code == interrupted_code(dirscry)
    assert time.monotonic() - started < 2
    assert listing_lines(out) < 4, "the run stopped before the end"
    assert b"Files: " not in out
    _, states = screen(err)
    assert any(PROGRESS.fullmatch(s) for s in states), states
    assert not any(l.strip() for l in shown_lines(err)), "the line is blanked at the end"
    if not dirscry.is_windows:
        assert err.startswith(b"\rFiles ")
        assert err.endswith(b"\r") and set(err.rsplit(b"\r", 2)[-2]) == {ord(" ")}


def test_ctrl_c_leaves_no_colour_on_the_terminal(dirscry, big_files):
    run = dirscry.start_on_terminal(["*", "--sha2", "-j", "2", "-n"], path=[big_files],
                                    stdout_tty=True, stderr_tty=True)
    time.sleep(2.5 if dirscry.is_windows else 0.6)  # Wine starts it in a second or so
    run.interrupt()
    code, out, err = run.finish(30)
    assert code == interrupted_code(dirscry)
    if dirscry.is_windows:
        # A console keeps its colours after a program: the launcher's note,
        # written once the program ended, comes out in the console's own.
        lines = line_runs(console_output(dirscry, out))
        note = [runs for runs in lines if b"".join(t for _, t in runs).startswith(LAUNCHER_NOTE)]
        assert len(note) == 1 and {c for c, _ in note[0]} == {DEFAULT}, lines
    else:
        assert err == b""
        sequences = SGR.findall(out)
        assert not sequences or sequences[-1] in (b"0", b"")

"""The progress line on standard error and Ctrl-C during a run (Linux: the
terminal is a pseudo-terminal here; under Wine no standard handle is a
console)."""

from __future__ import annotations

import os
import pty
import select
import signal
import subprocess
import termios
import time

import pytest

from search_fixtures import SGR, put

GIB = 1 << 30


@pytest.fixture
def big_files(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("no standard handle is a console under Wine")
    bin_dir = tmp_path / "bin"
    for i in range(4):
        put(bin_dir / f"big{i}.exe", GIB)  # sparse: reading it costs no disk
    return bin_dir


def _pty():
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave


def _drain(fd, into: list, until: float) -> None:
    while time.monotonic() < until:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            return
        try:
            data = os.read(fd, 65536)
        except OSError:
            return
        if not data:
            return
        into.append(data)


def start(dirscry, args, path, *, stdout_tty: bool, stderr_tty: bool):
    """The program with the chosen standard streams on pseudo-terminals (the
    others are pipes); returns (process, [(fd, chunks)] for out and err)."""
    env = dirscry._native_env(path, None)
    ends, streams = [], []
    for tty in (stdout_tty, stderr_tty):
        if tty:
            master, slave = _pty()
            ends.append(slave)
            streams.append(master)
        else:
            read, write = os.pipe()
            ends.append(write)
            streams.append(read)
    proc = subprocess.Popen([os.fspath(dirscry.exe), *args], env=env, stdin=subprocess.DEVNULL,
                            stdout=ends[0], stderr=ends[1])
    for fd in ends:
        os.close(fd)
    return proc, [(fd, []) for fd in streams]


def finish(proc, streams, timeout):
    deadline = time.monotonic() + timeout
    while proc.poll() is None and time.monotonic() < deadline:
        for fd, chunks in streams:
            _drain(fd, chunks, deadline)
    for fd, chunks in streams:
        _drain(fd, chunks, time.monotonic() + 1)
        os.close(fd)
    if proc.poll() is None:
        proc.kill()
        pytest.fail(f"still running after {timeout} s")
    return proc.returncode, [b"".join(chunks) for _, chunks in streams]


def test_a_long_read_shows_the_progress_line_on_the_terminal_and_erases_it(dirscry, big_files):
    proc, streams = start(dirscry, ["*", "--sha2", "-j", "2"], [big_files],
                          stdout_tty=False, stderr_tty=True)
    code, (out, err) = finish(proc, streams, 60)
    assert code == 0
    assert out.count(b"\n") == 4 and b"\x1b" not in out
    assert err.startswith(b"\rFiles ") and b" of 4, " in err
    assert b"/s, " in err and b" left" in err
    last = err.rsplit(b"\r", 2)
    assert last[-1] == b"" and set(last[-2]) == {ord(" ")}, "the line is blanked at the end"


@pytest.mark.parametrize("stdout_tty,stderr_tty", [(False, False), (True, True)],
                         ids=["pipes", "terminals"])
def test_no_progress_line_on_a_pipe_or_with_the_listing_on_the_terminal(dirscry, tmp_path,
                                                                       stdout_tty, stderr_tty):
    if dirscry.is_windows:
        pytest.skip("no standard handle is a console under Wine")
    put(tmp_path / "bin" / "a.dat", 2 * GIB)
    proc, streams = start(dirscry, ["*", "--md5", "-j", "1"], [tmp_path / "bin"],
                          stdout_tty=stdout_tty, stderr_tty=stderr_tty)
    code, (out, err) = finish(proc, streams, 60)
    assert code == 0 and b"a.dat" in out
    assert err == b""


@pytest.mark.parametrize("jobs", ["1", "3"])
def test_ctrl_c_stops_promptly_erases_the_line_and_exits_with_130(dirscry, big_files, jobs):
    proc, streams = start(dirscry, ["*", "--crc", "--md5", "--sha1", "--sha2", "-j", jobs],
                          [big_files], stdout_tty=False, stderr_tty=True)
    time.sleep(0.9)
    proc.send_signal(signal.SIGINT)
    started = time.monotonic()
    code, (out, err) = finish(proc, streams, 30)
    assert code == 130
    assert time.monotonic() - started < 2
    assert out.count(b"\n") < 4, "the run stopped before the end"
    assert b"Files: " not in out
    assert err.startswith(b"\rFiles ")
    assert err.endswith(b"\r") and set(err.rsplit(b"\r", 2)[-2]) == {ord(" ")}


def test_ctrl_c_leaves_no_colour_on_the_terminal(dirscry, big_files):
    proc, streams = start(dirscry, ["*", "--sha2", "-j", "2", "-n"], [big_files],
                          stdout_tty=True, stderr_tty=True)
    time.sleep(0.6)
    proc.send_signal(signal.SIGINT)
    code, (out, err) = finish(proc, streams, 30)
    assert code == 130
    assert err == b""
    sequences = SGR.findall(out)
    assert not sequences or sequences[-1] in (b"0", b"")

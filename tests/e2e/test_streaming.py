"""A listing is written as its files are done: `| head -1` ends the run before
the large files after the first line are read, a terminal gets each line as
it is done, and Ctrl-C keeps the lines written and ends the run at once.

The large files are sparse and huge (a full read of one takes half a minute
or more), so a run that reads one to its end cannot pass for one that
stopped."""

from __future__ import annotations

import os
import pty
import re
import select
import signal
import subprocess
import termios
import threading
import time

import pytest

from conftest import WINE_ATTEMPTS, Result
from search_fixtures import SGR, put

CSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")
HUGE = 64 << 30
SMALL = ("a1.txt", "a2.txt", "a3.txt")
# How long a run may take to end once it has been told to: the figure is some
# tens of milliseconds; the bound allows for a loaded machine and Wine, and is
# still far below a read of one of the huge files.
END_BOUND = 5.0
CTRL_C_BOUND = 1.0
# STATUS_CONTROL_C_EXIT, as the launcher reports a status above 255.
WINDOWS_CTRL_C = b"wine_launcher: exit status 0xC000013A"


@pytest.fixture
def slow_dir(dirscry, tmp_path):
    """Three small files, then three huge ones, in the search's name order.
    Each test names it on the command line (--dir), so that a run left over
    by a failed test (under Wine a process the test did not start itself) is
    found and ended."""
    d = tmp_path / "files"
    for name in SMALL:
        put(d / name, data=name.encode() + b"\n")
    for i in range(1, 4):
        put(d / f"b{i}.bin", HUGE)
    yield d
    for pid in processes_of(dirscry, d):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def processes_of(dirscry, directory) -> list[int]:
    """The processes of the program whose command line names directory (Wine
    puts a Windows program's command line there too)."""
    marker = dirscry.path(directory).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read()
        except OSError:
            continue
        if dirscry.exe_name.encode() in cmdline and marker in cmdline:
            found.append(int(entry))
    return found


def program_process(dirscry, proc, directory) -> int:
    """The process to send a signal to: the program itself, which on Windows
    runs under the launcher."""
    if not dirscry.is_windows:
        return proc.pid
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        found = processes_of(dirscry, directory)
        if found:
            return found[0]
        time.sleep(0.02)
    pytest.fail("the program's process was not found")


def dir_args(dirscry, directory, *args) -> list[str]:
    return ["*", f"--dir={dirscry.path(directory)}", *args]


def command_and_env(dirscry, args):
    """The command that runs the program with args, PATH unset, and its
    environment (see conftest.Target.run)."""
    if dirscry.is_windows:
        return dirscry._windows_command(args, None, None)
    return dirscry._native_command(args, None), dirscry._native_env(None, None)


def ends_with_path(line: bytes, dirscry, path) -> bool:
    return line.rstrip(b"\r\n").endswith(dirscry.path(path).encode())


def wait_bounded(proc, bound: float) -> float:
    """Seconds until proc ends; kills it and fails beyond bound."""
    started = time.monotonic()
    try:
        proc.wait(timeout=bound)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        pytest.fail(f"still running {bound} s after it was told to end")
    return time.monotonic() - started


def pty_pair():
    master, slave = pty.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[1] &= ~termios.OPOST  # bytes exactly as written
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    return master, slave


def shown(out: bytes) -> bytes:
    """What a terminal shows: colours and a Wine console's cursor moves
    dropped, and the line breaks it adds at 80 columns joined up again."""
    return CSI.sub(b"", out).replace(b"\r", b"").replace(b"\n", b"")


def read_until(fd, done, deadline: float) -> bytes:
    """What fd delivers until done(data), its end, or the deadline."""
    data = b""
    while not done(data) and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # EIO: the other side is closed
            break
        if not chunk:
            break
        data += chunk
    return data


# --- | head -1 -------------------------------------------------------------

def first_line_then_close(dirscry, args, *, ignore_sigpipe: bool):
    """Runs the program with standard output on a pipe, reads its first line
    and closes the pipe, as `| head -1` does; returns (line, exit code,
    standard error, seconds from the close to the end). On Windows the
    launcher does it with a Windows pipe: a Unix pipe tells a Windows program
    nothing until it writes."""
    command, env = command_and_env(dirscry, args)
    if dirscry.is_windows:
        env["DIRSCRY_E2E_FIRST_LINE"] = "1"
    restore = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignore_sigpipe else None
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, preexec_fn=restore)
    data = read_until(proc.stdout.fileno(), lambda data: b"\n" in data, time.monotonic() + 30)
    proc.stdout.close()
    line = data.split(b"\n", 1)[0] + b"\n" if b"\n" in data else data
    took = wait_bounded(proc, END_BOUND)
    err = proc.stderr.read()
    proc.stderr.close()
    return line, proc.returncode, err, took


@pytest.mark.parametrize("sigpipe", ["default", "ignored"])
@pytest.mark.parametrize("jobs", ["1", "4"])
def test_head_ends_the_run_before_the_large_files_are_read(dirscry, slow_dir, jobs, sigpipe):
    if dirscry.is_windows and sigpipe == "ignored":
        pytest.skip("Windows has no SIGPIPE")
    args = dir_args(dirscry, slow_dir, "--sha2", "-j", jobs)
    for _ in range(WINE_ATTEMPTS):
        line, code, err, took = first_line_then_close(dirscry, args,
                                                      ignore_sigpipe=sigpipe == "ignored")
        result = Result(code, line, err)
        dirscry.runs.append((args, result))
        if not dirscry.is_windows or dirscry._wine_fault(result, None) is None:
            break
    print(f"pipe closed to the end of the run: {took * 1000:.0f} ms")
    assert ends_with_path(line, dirscry, slow_dir / SMALL[0])
    assert took < END_BOUND
    # It ends as its next write to the closed pipe would have ended it.
    if dirscry.is_windows:
        assert code == 1 and err.startswith(b"dirscry: write error: ") and err.count(b"\n") == 1
    elif sigpipe == "default":
        assert (code, err) == (-signal.SIGPIPE, b"")
    else:
        assert (code, err) == (1, b"dirscry: write error: Broken pipe\n")


# --- a terminal ------------------------------------------------------------

def test_a_terminal_gets_the_first_lines_while_the_run_goes_on(dirscry, slow_dir):
    # On Windows the program writes to a Wine console on the pseudo-terminal
    # (all three standard handles on it), which shows what it is given.
    master, slave = pty_pair()
    args = dir_args(dirscry, slow_dir, "--sha2", "--color=always", "-n", "-hus=a")
    command, env = command_and_env(dirscry, args)
    try:
        proc = subprocess.Popen(command, env=env, stdout=slave,
                                stdin=slave if dirscry.is_windows else subprocess.DEVNULL,
                                stderr=slave if dirscry.is_windows else subprocess.DEVNULL)
    finally:
        os.close(slave)
    try:
        last = SMALL[-1].encode()
        out = read_until(master, lambda data: last in shown(data), time.monotonic() + 30)
        still_running = proc.poll() is None
        os.kill(program_process(dirscry, proc, slow_dir), signal.SIGINT)
        wait_bounded(proc, END_BOUND)
        out += read_until(master, lambda data: False, time.monotonic() + 1)
    finally:
        os.close(master)
    dirscry.runs.append((args, Result(proc.returncode, out)))
    assert last in shown(out)
    assert still_running, "the lines came only at the end of the run"
    assert proc.returncode == (0x3A if dirscry.is_windows else 130)
    sequences = SGR.findall(out)
    assert sequences and sequences[-1] in (b"0", b""), "the colours are restored"


# --- Ctrl-C ----------------------------------------------------------------

@pytest.mark.parametrize("jobs", ["1", "4"])
def test_ctrl_c_during_a_digest_keeps_the_lines_written_and_ends_at_once(dirscry, slow_dir, jobs):
    args = dir_args(dirscry, slow_dir, "--sha2", "-u", "-j", jobs)
    command, env = command_and_env(dirscry, args)
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=write_end,
                            stderr=subprocess.PIPE)
    os.close(write_end)
    try:
        last = dirscry.path(slow_dir / SMALL[-1]).encode()
        out = read_until(read_end, lambda data: last in data and data.endswith(b"\n"),
                          time.monotonic() + 30)
        assert proc.poll() is None and last in out, "the small files' lines come while it runs"
        time.sleep(0.3)  # into the huge files' digests
        os.kill(program_process(dirscry, proc, slow_dir), signal.SIGINT)
        took = wait_bounded(proc, END_BOUND)
        out += read_until(read_end, lambda data: False, time.monotonic() + 1)
    finally:
        os.close(read_end)
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    err = proc.stderr.read()
    proc.stderr.close()
    dirscry.runs.append((args, Result(proc.returncode, out, err)))
    print(f"Ctrl-C to the end of the run: {took * 1000:.0f} ms")
    lines = Result(0, out).lines
    assert len(lines) == len(SMALL), "nothing is written after Ctrl-C: no line, no summary"
    for line, name in zip(lines, SMALL):
        assert ends_with_path(line.encode(), dirscry, slow_dir / name)
    if dirscry.is_windows:
        assert proc.returncode == 0x3A and err.strip() == WINDOWS_CTRL_C
    else:
        assert proc.returncode == 130 and err == b""
    assert took < CTRL_C_BOUND


@pytest.fixture
def link_graph(dirscry, tmp_path):
    """Levels L0..L23, each with the file x and two links to the next level:
    2^23 paths to the deepest one, far more than a run walks before it is
    stopped."""
    root = tmp_path / "graph"
    levels = 24
    for i in range(levels):
        put(root / f"L{i}" / "x", data=b"x\n")
    for i in range(levels - 1):
        for name in ("a", "b"):
            os.symlink(f"../L{i + 1}", root / f"L{i}" / name)
    yield root / "L0"
    for pid in processes_of(dirscry, root / "L0"):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


@pytest.mark.parametrize("jobs", ["1", "4"])
def test_ctrl_c_during_a_deep_walk_keeps_the_lines_written_and_ends_at_once(dirscry, link_graph,
                                                                             jobs):
    if dirscry.is_windows:
        pytest.skip("Wine shows the links of a Linux directory as files, not as a tree")
    args = ["x", f"--dir={dirscry.path(link_graph)}", "--depth=64", "-u", "-j", jobs]
    command, env = command_and_env(dirscry, args)
    proc = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    # Read all the time, as a terminal or a pipe's reader does: a writer
    # blocked on a full pipe would wait for its reader, not for Ctrl-C.
    chunks: list[bytes] = []
    reader = threading.Thread(target=lambda: chunks.extend(iter(lambda: proc.stdout.read1(65536), b"")))
    reader.start()
    try:
        deadline = time.monotonic() + 30
        while sum(c.count(b"\n") for c in chunks) < 2000 and time.monotonic() < deadline:
            time.sleep(0.01)
        # Lines come while the walk goes on; a few thousand are enough.
        assert proc.poll() is None, "the walk ended before it was stopped"
        os.kill(proc.pid, signal.SIGINT)
        took = wait_bounded(proc, END_BOUND)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        reader.join()
    out = b"".join(chunks)
    err = proc.stderr.read()
    proc.stderr.close()
    dirscry.runs.append((args, Result(proc.returncode, out, err)))
    print(f"Ctrl-C to the end of the walk: {took * 1000:.0f} ms")
    assert out.endswith(b"\n"), "every line written is whole"
    lines = out.decode().splitlines()
    assert len(lines) >= 2000
    # Every line is a found file, in the walk's order; no summary after Ctrl-C.
    assert all(line.startswith(dirscry.path(link_graph)) and line.endswith("/x") for line in lines)
    assert lines[0] == f"{dirscry.path(link_graph)}/x"
    assert proc.returncode == 130 and err == b""
    assert took < CTRL_C_BOUND

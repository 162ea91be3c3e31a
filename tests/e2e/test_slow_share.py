"""A slow share: the program behind latency_fs (bench/latency_fs.c), a FUSE
file system that answers every lookup, status, open, directory read and data
read after a delay and keeps nothing in the kernel's caches, as a network
share does. The progress line and Ctrl-C behave there as on a local disk,
and a command search (-x) asks the share no more than it must. Linux only:
Wine reaches the mount only through its Z: drive, which adds requests of its
own. The native build makes latency_fs when libfuse3 is found
(DIRSCRY_LATENCY_FS); without it, /dev/fuse, fusermount3 or the right to
mount, these tests skip and say why."""

from __future__ import annotations

import os
import pathlib
import re
import shutil
import signal
import subprocess
import time

import pytest

from search_fixtures import put, screen

DELAY_US = 3000  # each request of the share waits this long
CTRL_C_BOUND = 1.0
SIZE = rb"[\d. ]+ (?:bytes|KB|MB|GB)"
FILES = 12
FILE_SIZE = 8 << 20  # sparse: costs no disk, yet each 128 KiB read is a round trip
PROGRESS = re.compile(rb"Files (\d+) of %d, (" % FILES + SIZE + rb") of 96\.00 MB(?:, " + SIZE +
                      rb"/s(?:, \d\d:\d\d:\d\d left)?)? *")
KINDS = ("getattr", "readlink", "access", "opendir", "readdir", "open", "read")


class Share:
    """latency_fs mounted over source at mount, in the foreground of its own
    process; counts() asks it for the requests it has answered so far."""

    def __init__(self, binary: str, source: pathlib.Path, mount: pathlib.Path,
                 counts_file: pathlib.Path) -> None:
        self.source, self.mount, self.counts_file = source, mount, counts_file
        mount.mkdir(parents=True, exist_ok=True)
        self.proc = subprocess.Popen(
            [binary, os.fspath(source), os.fspath(mount), str(DELAY_US),
             f"--counts={counts_file}", "-f", "-o", "max_threads=64"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + 5
        while not os.path.ismount(mount):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                reason = self._stop().decode(errors="replace").strip()
                pytest.skip(f"cannot mount latency_fs here: {reason or 'no mount within 5 s'}")
            time.sleep(0.02)

    def counts(self) -> dict[str, int]:
        self.counts_file.unlink(missing_ok=True)
        self.proc.send_signal(signal.SIGUSR1)
        deadline = time.monotonic() + 5
        while not self.counts_file.exists():
            assert time.monotonic() < deadline, "latency_fs wrote no counts"
            time.sleep(0.01)
        pairs = (line.split() for line in self.counts_file.read_text().splitlines())
        return {kind: int(count) for kind, count in pairs}

    def requests_of(self, run):
        """What run() returned, and the requests the share answered
        meanwhile, by kind."""
        before = self.counts()
        value = run()
        after = self.counts()
        return value, {kind: after[kind] - before[kind] for kind in KINDS}

    def _stop(self) -> bytes:
        if os.path.ismount(self.mount):
            unmounted = subprocess.run(["fusermount3", "-u", os.fspath(self.mount)],
                                       capture_output=True)
            if unmounted.returncode != 0:  # busy: detach it now, it goes once unused
                subprocess.run(["fusermount3", "-u", "-z", os.fspath(self.mount)],
                               capture_output=True)
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        err = self.proc.stderr.read()
        self.proc.stderr.close()
        return err

    def close(self) -> None:
        self._stop()


@pytest.fixture
def share_of(dirscry, tmp_path):
    """Mounts latency_fs over a tree made by the caller; unmounts it at the
    end whatever the test's outcome."""
    if dirscry.is_windows:
        pytest.skip("the share is a Linux FUSE mount; Wine would add requests of its own")
    binary = os.environ.get("DIRSCRY_LATENCY_FS")
    if not binary or not os.path.exists(binary):
        pytest.skip("latency_fs was not built (the native build makes it when libfuse3 is found)")
    if not os.path.exists("/dev/fuse"):
        pytest.skip("no /dev/fuse on this system")
    if shutil.which("fusermount3") is None:
        pytest.skip("no fusermount3 (package fuse3)")
    shares: list[Share] = []

    def mount(source: pathlib.Path) -> Share:
        shares.append(Share(binary, source, tmp_path / "share", tmp_path / "counts"))
        return shares[-1]

    yield mount
    for share in shares:
        share.close()


def interrupted(run, bound: float) -> tuple[int, bytes, bytes, float]:
    """Ctrl-C to the running program: its exit code, output, messages and
    the seconds it took to end (failing beyond bound)."""
    run.interrupt()
    started = time.monotonic()
    try:
        run.proc.wait(timeout=bound + 4)
    except subprocess.TimeoutExpired:
        pass
    took = time.monotonic() - started
    code, out, err = run.finish(5)
    print(f"Ctrl-C to the end of the run: {took * 1000:.0f} ms")
    return code, out, err, took


def whole_lines_of(out: bytes, line: str) -> list[str]:
    """The listing's lines, each whole and each a found file's (matching the
    pattern line): nothing else (no summary, no partial line) is written
    after Ctrl-C."""
    assert out == b"" or out.endswith(b"\n"), "every line written is whole"
    lines = out.decode().splitlines()
    assert all(re.fullmatch(line, l) for l in lines), lines
    return lines


def test_the_progress_line_moves_and_ctrl_c_ends_a_digest_run_at_once(dirscry, share_of,
                                                                     tmp_path):
    for i in range(FILES):
        put(tmp_path / "tree" / "bin" / f"big{i:02}.dat", FILE_SIZE)
    share = share_of(tmp_path / "tree")
    run = dirscry.start_on_terminal(["*", "--sha2", "-j", "2"], path=[share.mount / "bin"],
                                    stdout_tty=False, stderr_tty=True)
    run.read_until(b"Files ", 10)
    time.sleep(0.5)  # a few redraws
    assert run.proc.poll() is None, "the run ended before it was stopped"
    code, out, err, took = interrupted(run, CTRL_C_BOUND)
    assert code == 130
    lines = whole_lines_of(out, "[0-9A-F]{64} \\| " + re.escape(os.fspath(share.mount / "bin")) +
                           r"/big\d\d\.dat")
    assert len(lines) < FILES, "stopped before the end"
    _, states = screen(err)
    shown = [PROGRESS.fullmatch(s) for s in states if s.strip()]
    assert shown and all(shown), states
    assert len({m.group(2) for m in shown}) >= 2, "the line moves while the share is read"
    assert err.startswith(b"\rFiles ")
    assert err.endswith(b"\r") and set(err.rsplit(b"\r", 2)[-2]) == {ord(" ")}, \
        "the line is blanked at the end"
    assert took < CTRL_C_BOUND


def test_ctrl_c_ends_a_walk_of_the_share_at_once(dirscry, share_of, tmp_path):
    for a in range(8):
        for b in range(8):
            for c in range(4):
                put(tmp_path / "tree" / f"d{a}" / f"e{b}" / f"f{c}" / "x", data=b"x\n")
    share = share_of(tmp_path / "tree")
    args = ["x", f"--dir={share.mount}", "--depth=8", "-u"]
    proc = subprocess.Popen([os.fspath(dirscry.exe), *args], env=dirscry._native_env(None, None),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    # The whole listing (256 lines) fits in the pipe: the program never
    # waits for this reader, only for the share.
    out = b""
    try:
        deadline = time.monotonic() + 10
        while out.count(b"\n") < 5 and time.monotonic() < deadline:
            chunk = os.read(proc.stdout.fileno(), 65536)
            if not chunk:
                break
            out += chunk
        assert proc.poll() is None, "the walk ended before it was stopped"
        proc.send_signal(signal.SIGINT)
        started = time.monotonic()
        try:
            proc.wait(timeout=CTRL_C_BOUND + 4)
        except subprocess.TimeoutExpired:
            pass
        took = time.monotonic() - started
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    out += proc.stdout.read()
    proc.stdout.close()
    err = proc.stderr.read()
    proc.stderr.close()
    print(f"Ctrl-C to the end of the walk: {took * 1000:.0f} ms")
    lines = whole_lines_of(out, re.escape(os.fspath(share.mount)) + r"(/\w+){3}/x")
    assert 5 <= len(lines) < 8 * 8 * 4, "lines come while the walk goes on"
    assert proc.returncode == 130 and err == b""
    assert took < CTRL_C_BOUND


def test_a_command_search_asks_each_piece_once_for_its_status_and_once_for_the_name(
        dirscry, share_of, tmp_path):
    pieces = [f"bin{i}" for i in range(6)]
    for piece in pieces:
        put(tmp_path / "tree" / piece / "other", data=b"#!/bin/sh\n")
    tool = put(tmp_path / "tree" / pieces[-1] / "tool", data=b"#!/bin/sh\n")
    tool.chmod(0o755)
    share = share_of(tmp_path / "tree")

    def search(name: str, count: int):
        path = [share.mount / piece for piece in pieces[-count:]]
        return share.requests_of(lambda: dirscry.run([name, "-x"], path=path))

    # The kernel keeps no names (as the share is mounted), so a lookup of
    # piece/name asks for the piece and then for the name: a status of the
    # piece (lookup, attributes) and a look for the name in it (lookup of the
    # piece, lookup of the name) are 4 requests, and no directory is listed.
    r, one = search("absent", 1)
    assert r.code == 2
    r, six = search("absent", 6)
    assert r.code == 2
    per_piece = {kind: (six[kind] - one[kind]) / 5 for kind in KINDS}
    assert per_piece["getattr"] <= 4, per_piece
    assert all(per_piece[kind] == 0 for kind in KINDS if kind != "getattr"), per_piece
    assert six["opendir"] == six["readdir"] == six["open"] == six["read"] == 0, six

    r, found = search("tool", 6)
    assert r.code == 0 and r.lines == [os.fspath(share.mount / pieces[-1] / "tool")]
    assert found["opendir"] == found["readdir"] == found["open"] == found["read"] == 0, found
    # The name found, on top of the pieces' requests: its kind through links
    # and its record's status (3 requests each), whether it may run (the
    # lookups and the access check).
    assert found["getattr"] - six["getattr"] <= 10 and found["access"] == 1, (found, six)

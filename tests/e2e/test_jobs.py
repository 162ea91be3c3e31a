"""-j/--jobs: the values it takes, and that any number of threads writes
exactly what one thread writes: lines, numbers, colours, version blocks,
summary, the error list and its order, and the exit code."""

from __future__ import annotations

import os
import random
import re

import pytest

from search_fixtures import put
from test_version_info import ENGLISH, pe_file, version_block

USAGE_START = "Usage: "
ELAPSED = re.compile(rb"Elapsed time: \d\d:\d\d:\d\d\.\d\d\d")
# What two runs in a row may differ in: the time taken, and the last access
# time that reading a file (or following a link) moves.
JSON_VARYING = re.compile(rb'"(accessed|elapsed_ms)":("[^"]*"|\d+|null)')


@pytest.mark.parametrize("value", ["0", "1025", "-3", "x", "2.5", ""])
def test_a_thread_count_outside_1_to_1024_is_a_command_line_error(dirscry, tmp_path, value):
    r = dirscry.run([f"--jobs={value}", "x"], path=[tmp_path], cwd=tmp_path)
    assert r.code == 2
    assert r.out == b""
    assert r.err_lines[:2] == [f'Invalid value for "--jobs" option: {value}',
                               "Expected: a whole number from 1 to 1024."]
    assert r.err_lines[3].startswith(USAGE_START)


def test_a_missing_thread_count_is_reported_by_the_parser(dirscry, tmp_path):
    r = dirscry.run(["x", "-j"], path=[tmp_path], cwd=tmp_path)
    assert (r.code, r.out) == (2, b"")
    assert r.err_lines[0] == "j - Option requires value  (Position: 2)"


def test_the_option_has_its_place_in_the_help(dirscry, tmp_path):
    lines = dirscry.run(["-h"], cwd=tmp_path).lines
    more = lines.index("More options:")
    assert lines.index("Checksum & hash:") < more < lines.index("Information:")
    assert any(line.startswith("  -j, --jobs=N ") for line in lines[more:lines.index("Information:")])


@pytest.fixture
def mixed_tree(dirscry, tmp_path):
    """Many files over several directories: large ones early (so later, small
    ones finish first on other threads), executables with and without a
    version block, and on Linux files whose columns cannot all be read."""
    rng = random.Random(10)
    block = pe_file(version_block([(0x0409, 1200)], {"040904b0": ENGLISH}))
    dirs = []
    for d in range(6):
        folder = tmp_path / f"bin{d}"
        folder.mkdir()
        dirs.append(folder)
        for i in range(12):
            size = rng.choice([0, 1, 100, 5000, 70_000]) if i else (3 - d % 3) * 700_000
            put(folder / f"f{d}{i:02}.dat", data=rng.randbytes(size),
                mtime_ns=rng.randrange(10**17, 17 * 10**17))
        (folder / f"lib{d}.dll").write_bytes(block)
        (folder / f"tool{d}.exe").write_bytes(b"MZ not really")
        (folder / f"run{d}.bat").write_bytes(b"@echo off\r\n")
    if not dirscry.is_windows:
        os.symlink(tmp_path / "gone", dirs[1] / "f1dangling.dat")
        os.symlink(tmp_path / "gone.dll", dirs[4] / "gonelib.dll")
        os.mkfifo(dirs[2] / "f2pipe.dat")
    return dirs


COLUMN_OPTIONS = [
    [],
    ["-l"],
    ["-n", "--crc", "--md5", "--sha1", "--sha2"],
    ["-vi", "-n"],
    # Not -da: reading a file (or following a link) sets its last access time,
    # so two runs in a row differ there whatever the threads do.
    ["-n", "-s", "-S", "-dc", "-dw", "-a", "-vi", "-u", "--sha2", "--crc"],
    ["-sb=dc", "-sd=d", "-dc", "-s"],
    ["-sb=size", "-sd=d", "--crc", "-s"],
    ["-sb=dw", "--md5", "-dw"],
    ["-sb=name", "-sd=d", "-a", "-dc", "--sha1"],
    ["-sb=none", "-vi", "--md5"],
    ["-lm=5", "--md5", "-vi", "-u"],
    ["-lm=l7", "--sha1", "-S", "-u"],
    ["-lm=l3", "-sb=size", "-vi", "-s"],
    ["-err=0", "--crc", "-s"],
    ["-hus=f1", "-hus2=DLL", "--sha2", "-vi"],
    ["--json", "--crc", "--sha2", "-vi"],
    ["--json", "-sb=size", "-sd=d", "--md5", "-lm=l9"],
    ["-0", "--sha1"],
]


def _agree(run, mixed_tree, options, jobs_values):
    masks = ["*.dat", "*.dll", "*.exe", "*.bat"]
    results = {}
    for jobs in jobs_values:
        extra = [] if jobs is None else [f"-j{'=' if jobs % 2 else ' '}{jobs}"]
        args = masks + options + (extra[0].split(" ") if extra else [])
        r = run(args, path=mixed_tree, cwd=mixed_tree[0].parent)
        out = ELAPSED.sub(b"Elapsed time: (masked)", r.out)
        results[jobs] = (r.code, JSON_VARYING.sub(rb'"\1":(masked)', out))
    reference = results[1]
    for jobs, result in results.items():
        assert result == reference, f"-j {jobs} differs from -j 1 with {options}"
    return reference


@pytest.mark.parametrize("options", COLUMN_OPTIONS, ids=[" ".join(o) or "plain" for o in COLUMN_OPTIONS])
def test_every_thread_count_writes_what_one_thread_writes(dirscry, mixed_tree, options):
    code, out = _agree(dirscry.run, mixed_tree, options, [1, None, 2, 7])
    assert code == 0 and out.count(b"\n") + out.count(b"\0") >= 3


@pytest.mark.parametrize("options", [["-l", "--crc", "--sha2", "-vi"], ["-sb=size", "--md5", "-n"]],
                         ids=["long", "sorted"])
def test_colours_on_a_terminal_agree_too(dirscry, mixed_tree, options):
    code, out = _agree(dirscry.run_tty, mixed_tree, options, [1, None, 3])
    assert b"\x1b[" in out

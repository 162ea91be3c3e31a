"""Searching directory trees with --depth: how deep, in which order, through
links (and their loops), past directories that cannot be read."""

from __future__ import annotations

import os
import pathlib
import time

import pytest

from search_fixtures import listed, put, run_with_unreadable


def realdir(p: pathlib.Path) -> pathlib.Path:
    return pathlib.Path(os.path.realpath(p))


# One file per directory, so the order of the results is the order of the
# directories, whatever order a directory lists its entries in. Directories
# are searched sorted by name without regard to case: "a" and its
# subdirectories before "B", "a/y" before "a/Z".
TREE = ["top.txt", "B/b.txt", "a/a.txt", "a/Z/az.txt", "a/y/ay.txt", "a/y/deep/ayd.txt",
        "B/c/bc.txt", "empty/"]


@pytest.fixture
def tree(tmp_path):
    root = realdir(tmp_path) / "tree"
    for rel in TREE:
        if rel.endswith("/"):
            (root / rel).mkdir(parents=True)
        else:
            put(root / rel)
    put(root / "a" / "skip.dat")
    return root


@pytest.mark.parametrize("depth,files", [
    (None, ["top.txt"]),
    ("0", ["top.txt"]),
    ("1", ["top.txt", "a/a.txt", "B/b.txt"]),
    ("2", ["top.txt", "a/a.txt", "a/y/ay.txt", "a/Z/az.txt", "B/b.txt", "B/c/bc.txt"]),
    ("65535", ["top.txt", "a/a.txt", "a/y/ay.txt", "a/y/deep/ayd.txt", "a/Z/az.txt",
               "B/b.txt", "B/c/bc.txt"]),
], ids=["default", "0", "1", "2", "65535"])
def test_depth_levels_and_order(dirscry, tree, depth, files):
    args = ["*.txt", f"--dir={dirscry.path(tree)}"] + ([f"--depth={depth}"] if depth else [])
    r = dirscry.run(args)
    assert (r.code, listed(r)) == (0, [dirscry.path(tree / f) for f in files])


def test_depth_applies_to_every_directory_of_the_variable(dirscry, tree, tmp_path):
    other = realdir(tmp_path) / "other"
    put(other / "sub" / "o.txt")
    path = [tree / "B", other]
    r = dirscry.run(["*.txt", "--depth=1", "-n"], path=path)
    assert (r.code, listed(r)) == (0, [dirscry.path(tree / "B" / "b.txt"),
                                       dirscry.path(tree / "B" / "c" / "bc.txt"),
                                       dirscry.path(other / "sub" / "o.txt")])


def test_depth_with_first_and_last_n_limits(dirscry, tree):
    base = ["*.txt", f"--dir={dirscry.path(tree)}", "--depth=3"]
    limits = {lm: listed(dirscry.run(base + [f"-lm={lm}"])) for lm in ("2", "l2")}
    assert limits == {
        "2": [dirscry.path(tree / "top.txt"), dirscry.path(tree / "a" / "a.txt")],
        "l2": [dirscry.path(tree / "B" / "b.txt"), dirscry.path(tree / "B" / "c" / "bc.txt")],
    }


def test_a_link_loop_ends_the_descent(dirscry, tmp_path):
    root = realdir(tmp_path) / "loop"
    put(root / "r.txt")
    put(root / "a" / "a.txt")
    put(root / "b" / "b.txt")
    (root / "a" / "up").symlink_to(root, target_is_directory=True)      # back to the start
    (root / "a" / "self").symlink_to(root / "a", target_is_directory=True)
    (root / "b" / "to-a").symlink_to(root / "a", target_is_directory=True)  # from the side
    r = dirscry.run(["*.txt", f"--dir={dirscry.path(root)}", "--depth=65535", "-u"], timeout=60)
    # The side link is followed once; neither loop is ever entered.
    assert r.code == 0
    assert listed(r) == [dirscry.path(root / f) for f in
                         ["r.txt", "a/a.txt", "b/b.txt", "b/to-a/a.txt"]]
    assert r.lines[len(listed(r))] == "Files: 4"


def test_dangling_and_file_links_are_no_directories(dirscry, tmp_path):
    root = realdir(tmp_path) / "links"
    put(root / "f.txt")
    (root / "dangling").symlink_to(root / "nowhere", target_is_directory=True)
    (root / "filelink").symlink_to(root / "f.txt")
    r = dirscry.run(["*", f"--dir={dirscry.path(root)}", "--depth=4"])
    found = set(listed(r))
    assert dirscry.path(root / "f.txt") in found
    assert not any(p.startswith(dirscry.path_dir(root / "dangling")) for p in found)
    assert not any(p.startswith(dirscry.path_dir(root / "filelink")) for p in found)


def test_unreadable_subdirectory_is_skipped(dirscry, tree):
    if dirscry.is_windows:
        pytest.skip("Wine runs as the file owner; there is no directory it cannot read")
    locked = tree / "a" / "y"
    done = run_with_unreadable(dirscry.exe, ["*.txt", f"--dir={tree}", "--depth=9", "-u"], locked)
    lines = done.stdout.decode().splitlines()
    # a/y itself and a/y/deep below it add nothing, and nothing is said about them.
    assert done.returncode == 0
    assert lines[:6] == [str(tree / f) for f in
                         ["top.txt", "a/a.txt", "a/Z/az.txt", "B/b.txt", "B/c/bc.txt"]] + ["Files: 5"]
    assert len(lines) == 8
    assert done.stderr == b""


@pytest.mark.parametrize("quiet", [False, True], ids=["listing", "-q"])
def test_ctrl_c_ends_an_endless_walk(dirscry, tmp_path, quiet):
    # No loop, but every level links twice to the next: 2^30 ways down, so
    # the walk would outlast any test without Ctrl-C.
    root = realdir(tmp_path) / "diamond"
    for level in range(30):
        (root / f"d{level}").mkdir(parents=True)
    for level in range(29):
        for name in ("a", "b"):
            (root / f"d{level}" / name).symlink_to(root / f"d{level + 1}", target_is_directory=True)
    args = ["nothing.txt", f"--dir={dirscry.path(root / 'd0')}", "--depth=65535"]
    # Ctrl-C is typed on a terminal (under Wine a console) that none of the
    # program's output goes to.
    run = dirscry.start_on_terminal(args + (["-q"] if quiet else []),
                                    stdout_tty=False, stderr_tty=False)
    time.sleep(2.5 if dirscry.is_windows else 0.5)  # Wine starts it in a second or so
    assert run.proc.poll() is None, "the walk ended by itself"
    run.interrupt()
    started = time.monotonic()
    code, out, err = run.finish(20)
    assert code == (0xC000013A if dirscry.is_windows else 130)
    assert time.monotonic() - started < 2
    assert b"No files found." not in out + err

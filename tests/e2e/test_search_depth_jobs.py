"""A tree searched with --depth on several threads writes exactly what one
thread writes: the same files in the same order, through links and their
loops, past a directory that cannot be read."""

from __future__ import annotations

import os
import pathlib
import re

import pytest

from search_fixtures import put, run_with_unreadable

ELAPSED = re.compile(rb"Elapsed time: \d\d:\d\d:\d\d\.\d\d\d")


@pytest.fixture
def wide_tree(tmp_path):
    """Four levels of many directories (more than the threads take at once),
    with names whose order needs the case-blind sort, links across and back
    up, and files that only some masks match."""
    root = pathlib.Path(os.path.realpath(tmp_path)) / "wide"
    for a in range(7):
        for b in range(9):
            for c in range(6):
                leaf = root / f"{'Ab'[a % 2]}{a}" / f"{'xY'[b % 2]}{b}" / f"d{c}"
                put(leaf / f"f{a}{b}{c}.txt")
                if (a + b + c) % 4 == 0:
                    put(leaf / "deep" / "er" / f"g{a}{b}{c}.txt")
                    put(leaf / "deep" / "skip.dat")
            put(root / f"{'Ab'[a % 2]}{a}" / f"{'xY'[b % 2]}{b}" / "mid.TXT")
    put(root / "top.txt")
    (root / "A0" / "x0" / "up").symlink_to(root, target_is_directory=True)  # a loop
    (root / "b1" / "Y1" / "side").symlink_to(root / "A2" / "x0", target_is_directory=True)
    (root / "A4" / "filelink.txt").symlink_to(root / "top.txt")
    (root / "A4" / "dangling").symlink_to(root / "nowhere", target_is_directory=True)
    return root


def _native(dirscry, args, unreadable):
    done = run_with_unreadable(dirscry.exe, args, unreadable)
    return done.returncode, ELAPSED.sub(b"Elapsed time: (masked)", done.stdout), done.stderr


@pytest.mark.parametrize("depth", ["1", "2", "3", "4", "64"])
@pytest.mark.parametrize("options", [["*.txt"], ["*.txt", "*.dat", "-l", "-s"],
                                     ["*", "-sb=none", "-n"], ["*.txt", "-lm=l9", "-S"]],
                         ids=["txt", "two masks", "all unsorted", "last 9"])
def test_every_thread_count_walks_the_tree_as_one_thread(dirscry, wide_tree, depth, options):
    args = options + [f"--dir={dirscry.path(wide_tree)}", f"--depth={depth}"]
    runs = {}
    for jobs in [["-j", "1"], [], ["-j", "2"], ["--jobs=7"]]:
        if dirscry.is_windows:
            r = dirscry.run(args + jobs, timeout=120)
            runs[" ".join(jobs)] = (r.code, ELAPSED.sub(b"Elapsed time: (masked)", r.out), r.err)
        else:
            runs[" ".join(jobs)] = _native(dirscry, args + jobs, wide_tree / "b3" / "Y5")
    reference = runs["-j 1"]
    assert reference[0] == 0
    for jobs, run in runs.items():
        assert run == reference, f"{jobs or 'the default jobs'} differs from -j 1"


def test_the_threads_find_what_the_tree_holds(dirscry, wide_tree):
    """The agreement above is worth something only if one thread is right:
    every file at most 64 levels down, the loop entered never, the side link
    once, the unreadable directory's files not at all."""
    args = ["*.txt", f"--dir={dirscry.path(wide_tree)}", "--depth=64"]
    unreadable = wide_tree / "b3" / "Y5"
    if dirscry.is_windows:
        r = dirscry.run(args, timeout=120)
        code, out = r.code, r.out.decode()
        expected_missing = ()
    else:
        code, out, _ = _native(dirscry, args, unreadable)
        out = out.decode()
        expected_missing = (os.fspath(unreadable) + os.sep,)
    found = [line for line in out.splitlines() if line]

    def txt_files(top, shown_as):
        for base, dirs, files in os.walk(top):
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(base, d))]
            for f in files:
                if f.lower().endswith(".txt"):
                    yield os.path.join(shown_as, os.path.relpath(os.path.join(base, f), top))

    side = wide_tree / "b1" / "Y1" / "side"
    expected = list(txt_files(wide_tree, wide_tree)) + list(txt_files(side, side))
    expected = [p for p in expected if not p.startswith(expected_missing)]
    assert code == 0
    assert sorted(found) == sorted(dirscry.path(p) for p in expected)

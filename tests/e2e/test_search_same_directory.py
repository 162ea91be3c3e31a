"""One directory reached through several PATH entries (a link to it, a path
through a linked parent): every entry is searched as a directory of its own,
its files shown under its own spelling, with -x, --conflicts, limits, sizes
and several masks applied to each, with any number of threads."""

from __future__ import annotations

import os
import re

import pytest

from search_fixtures import columns, file_lines, listed, put

ELAPSED = re.compile(rb"Elapsed time: \d\d:\d\d:\d\d\.\d\d\d")


@pytest.fixture
def spellings(dirscry, tmp_path):
    """bin/ with three programs and a text file, other/ with one program;
    link -> bin, via -> the root (so via/bin is bin again)."""
    root = tmp_path
    names = ({"tool": "tool.exe", "b": "b.bat", "A": "A.CMD"} if dirscry.is_windows
             else {"tool": "tool", "b": "b.sh", "A": "A.SH"})
    for size, key in enumerate(("tool", "b", "A"), start=1):
        put(root / "bin" / names[key], size)
        os.chmod(root / "bin" / names[key], 0o755)
    put(root / "bin" / "notes.txt", 7)
    put(root / "other" / names["tool"], 9)
    os.chmod(root / "other" / names["tool"], 0o755)
    os.symlink(root / "bin", root / "link")
    os.symlink(root, root / "via")
    return root, names


def test_every_spelling_lists_its_own_files(dirscry, spellings):
    root, n = spellings
    s = dirscry.dirsep
    bin_, link, other, via = (dirscry.path(root / d) for d in ("bin", "link", "other", "via/bin"))
    path = [bin_, link, other, via]
    every = [n["A"], n["b"], "notes.txt", n["tool"]]       # name order
    programs = [n["A"], n["b"], n["tool"]]

    def under(d, files):
        return [d + s + f for f in files]

    cases = [
        (["*"], under(bin_, every) + under(link, every) + under(other, [n["tool"]])
         + under(via, every)),
        (["*", "-x"], under(bin_, programs) + under(link, programs) + under(other, [n["tool"]])
         + under(via, programs)),
        # The masks in order, for each directory in turn.
        (["tool*", "*.txt", "a*"], under(bin_, [n["tool"], "notes.txt", n["A"]])
         + under(link, [n["tool"], "notes.txt", n["A"]]) + under(other, [n["tool"]])
         + under(via, [n["tool"], "notes.txt", n["A"]])),
        # A file reached through two directories is one file: no conflict of its own.
        (["*", "--conflicts"], under(bin_, [n["tool"]]) + under(other, [n["tool"]])),
        (["*", "-lm=6"], under(bin_, every) + under(link, every[:2])),
        (["*", "-lm=l2"], under(via, every[2:])),
    ]
    if not dirscry.is_windows:
        # (Windows tries "*" with every command extension too, and the limit
        # counts what each try finds.)
        cases.append((["*", "-x", "-lm=5"], under(bin_, programs) + under(link, programs[:2])))
    for args, expected in cases:
        r = dirscry.run(args, path=path)
        assert (r.code, listed(r)) == (0, expected), args
    # The exit code alone: found through any of the names, or through none.
    quiet = [([n["tool"], "-q"], 0), (["nothing", "-q"], 2), (["notes.txt", "-q", "-x"], 2),
             (["notes.txt", "-q"], 0)]
    for args, code in quiet:
        r = dirscry.run(args, path=[link, via])
        assert (r.code, r.out) == (code, b""), args
    # Sizes are read for each path.
    r = dirscry.run(["*", "-s"], path=path)
    sizes = {n["tool"]: "1", n["b"]: "2", n["A"]: "3", "notes.txt": "7"}
    for line in file_lines(r):
        size, name = columns(line)[0].strip(), columns(line)[-1]
        assert size == ("9" if name.startswith(other) else sizes[name.rsplit(s, 1)[1]]), line


def test_many_spellings_read_on_threads_give_what_one_thread_gives(dirscry, spellings):
    """Enough PATH entries for the directories to be read ahead on threads."""
    root, n = spellings
    s = dirscry.dirsep
    for i in range(12):
        put(root / f"d{i}" / n["tool"], i)
        os.chmod(root / f"d{i}" / n["tool"], 0o755)
        os.symlink(root / f"d{i}", root / f"d{i}-link")
    path = []
    for i in range(12):
        path += [root / f"d{i}", root / f"d{i}-link"]
        if i % 3 == 0:
            path += [root / "via" / f"d{i}"]
    expected = []
    for i in range(12):
        expected += [dirscry.path(root / f"d{i}") + s + n["tool"],
                     dirscry.path(root / f"d{i}-link") + s + n["tool"]]
        if i % 3 == 0:
            expected.append(dirscry.path(root / "via" / f"d{i}") + s + n["tool"])
    for extra in ([], ["-s", "-n", "-u"], ["-x", "--conflicts"]):
        one = dirscry.run(["tool*", "--jobs=1", *extra], path=path)
        many = dirscry.run(["tool*", "--jobs=8", *extra], path=path)
        assert ELAPSED.sub(b"", many.out) == ELAPSED.sub(b"", one.out), extra
        assert many.code == one.code == 0
        if not extra:
            assert listed(many) == expected

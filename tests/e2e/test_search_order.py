"""The order of a listing: search order, duplicates, sorting by name, size and
time (with the tie order of the program's quicksort), first-N and last-N."""

from __future__ import annotations

import pytest

from search_fixtures import dirs_of_one_file, listed, put, summary, utc


def names(dirscry, dirs, files):
    return [dirscry.path(d / f) for d, f in zip(dirs, files)]


def test_overlapping_masks_list_a_file_once_at_its_first_place(dirscry, tmp_path):
    one, two = tmp_path / "one", tmp_path / "two"
    put(one / "apple.exe")
    put(two / "avocado.txt")
    put(two / "beet.exe")
    # Directory by directory, mask by mask: one/*.exe, one/a*, two/*.exe, two/a*.
    r = dirscry.run(["*.exe", "a*", "-n"], path=[one, two])
    assert r.code == 0
    assert r.lines == ["  1. | " + dirscry.path(one / "apple.exe"),
                       "  2. | " + dirscry.path(two / "beet.exe"),
                       "  3. | " + dirscry.path(two / "avocado.txt")]


def test_masks_differing_in_case_are_one_mask(dirscry, tmp_path):
    one, two = tmp_path / "one", tmp_path / "two"
    put(one / "a.exe")
    put(two / "b.exe")
    # The first-two limit counts findings before duplicates go: had *.EXE
    # stayed a second mask, one/a.exe would have been found twice and the
    # search would have stopped before "two".
    r = dirscry.run(["*.exe", "*.EXE", "-lm=2"], path=[one, two])
    assert listed(r) == [dirscry.path(one / "a.exe"), dirscry.path(two / "b.exe")]


def test_first_n_limit_counts_duplicate_findings(dirscry, tmp_path):
    one, two, three = tmp_path / "one", tmp_path / "two", tmp_path / "three"
    put(one / "a.exe")
    put(two / "b.exe")
    put(three / "c.exe")
    # one/a.exe by both masks, then two/b.exe: three findings, two files.
    r = dirscry.run(["*.exe", "a*", "-lm=3", "-n", "-u"], path=[one, two, three])
    assert r.lines[:3] == ["  1. | " + dirscry.path(one / "a.exe"),
                           "  2. | " + dirscry.path(two / "b.exe"),
                           "Files: 2"]


SIZES = [("f0.bin", 700), ("f1.bin", 20), ("f2.bin", 5000), ("f3.bin", 1), ("f4.bin", 90),
         ("f5.bin", 300), ("f6.bin", 4), ("f7.bin", 61), ("f8.bin", 8000), ("f9.bin", 12)]


@pytest.fixture
def ten(dirscry, tmp_path):
    dirs = dirs_of_one_file(tmp_path, SIZES)
    return dirs, {name: dirscry.path(d / name) for d, (name, _) in zip(dirs, SIZES)}


def by_size(names, reverse=False):
    size = dict(SIZES)
    return sorted(names, key=size.get, reverse=reverse)


@pytest.mark.parametrize("args, expected", [
    (["-sb=size"], by_size(dict(SIZES))),
    (["-sb=size", "-sd=d"], by_size(dict(SIZES), reverse=True)),
    (["-sb=size", "-lm=l3"], by_size(dict(SIZES))[7:]),
    (["-sb=size", "-sd=d", "-lm=last3"], by_size(dict(SIZES), reverse=True)[7:]),
    (["-sb=size", "-lm=l30"], by_size(dict(SIZES))),
    (["-sb=size", "-lm=l10"], by_size(dict(SIZES))),
    # The first three found, sorted: not the three smallest of all.
    (["-sb=size", "-lm=3"], ["f1.bin", "f0.bin", "f2.bin"]),
    (["-sb=size", "-lm=f3"], ["f1.bin", "f0.bin", "f2.bin"]),
    (["-lm=first4"], ["f0.bin", "f1.bin", "f2.bin", "f3.bin"]),
    (["-lm=l2"], ["f8.bin", "f9.bin"]),
    (["-lm=0"], [n for n, _ in SIZES]),
    (["-lm=n"], [n for n, _ in SIZES]),
], ids=lambda v: " ".join(v) if isinstance(v, list) and v and v[0].startswith("-") else None)
def test_size_order_and_limits(dirscry, ten, args, expected):
    dirs, path_of = ten
    r = dirscry.run(["*.bin", "-n", "-u", *args], path=dirs)
    assert r.code == 0
    shown = [path_of[n] for n in expected]
    assert r.lines[:len(shown)] == [f"{i + 1:3}. | {p}" for i, p in enumerate(shown)]
    assert summary(r)[0] == f"Files: {len(shown)}"


@pytest.mark.parametrize("count, direction, order", [
    # Two equal sizes alone are exchanged; three come out reversed; four
    # end as the quicksort's steps leave them.
    (2, "a", [1, 0]),
    (3, "a", [2, 1, 0]),
    (4, "a", [2, 3, 0, 1]),
    (3, "d", [2, 1, 0]),
])
def test_equal_sizes_end_in_the_quicksort_order(dirscry, tmp_path, count, direction, order):
    dirs = dirs_of_one_file(tmp_path, [(f"same{i}.bin", 64) for i in range(count)])
    r = dirscry.run(["*.bin", "-sb=size", f"-sd={direction}"], path=dirs)
    assert listed(r) == [dirscry.path(dirs[i] / f"same{i}.bin") for i in order]


def test_equal_sizes_among_others(dirscry, tmp_path):
    dirs = dirs_of_one_file(tmp_path, [("a", 5), ("b", 9), ("c", 5), ("d", 1), ("e", 5)])
    r = dirscry.run(["*", "-sb=size"], path=dirs)
    got = [p[-1] for p in listed(r)]
    # By hand through the quicksort: pivot c; a and e exchanged, then b and
    # d; the left part [e, d] becomes [d, e], the right part [b, a] [a, b].
    assert got == ["d", "e", "c", "a", "b"]


def test_time_sorts_treat_times_within_a_millisecond_as_equal(dirscry, tmp_path):
    base = utc(2020, 5, 17, 8, 30, 0, 250)
    # Search order x, y; y is 0.4 ms later: equal, so the pair is exchanged.
    x = put(tmp_path / "d0" / "x.txt", mtime_ns=base, atime_ns=base + 2_000_000)
    y = put(tmp_path / "d1" / "y.txt", mtime_ns=base + 400_000, atime_ns=base)
    dirs = [x.parent, y.parent]
    X, Y = dirscry.path(x), dirscry.path(y)
    cases = {
        ("-sb=dw",): [Y, X],
        ("-sb=dw", "-sd=d"): [Y, X],
        # Two milliseconds apart: a real order.
        ("-sb=da",): [Y, X],
        ("-sb=da", "-sd=d"): [X, Y],
    }
    got = {args: listed(dirscry.run(["*.txt", *args], path=dirs)) for args in cases}
    assert got == cases


def test_last_write_sort_lists_the_newest_first_when_descending(dirscry, tmp_path):
    stamps = {"old.txt": utc(2001, 1, 1), "new.txt": utc(2024, 2, 29, 23, 59, 59),
              "mid.txt": utc(2012, 7, 1, 12)}
    dirs = []
    for i, (name, t) in enumerate(stamps.items()):
        put(tmp_path / f"d{i}" / name, mtime_ns=t, atime_ns=t)
        dirs.append(tmp_path / f"d{i}")
    for args, expected in [(["-sb=dw", "-sd=d"], ["new.txt", "mid.txt", "old.txt"]),
                           (["-sb=dw"], ["old.txt", "mid.txt", "new.txt"]),
                           (["-sb=da", "-sd=descending"], ["new.txt", "mid.txt", "old.txt"])]:
        r = dirscry.run(["*.txt", *args], path=dirs)
        assert [p.rsplit(dirscry.dirsep, 1)[1] for p in listed(r)] == expected, args


def test_creation_sort_follows_the_order_files_were_made(dirscry, tmp_path):
    import time
    made = ["second-dir.txt", "first-dir.txt", "third-dir.txt"]
    dirs = [tmp_path / "d1", tmp_path / "d0", tmp_path / "d2"]
    for d, name in zip(dirs, made):
        put(d / name)
        time.sleep(0.02)
    search = sorted(dirs)
    r = dirscry.run(["*.txt", "-sb=dc"], path=search)
    assert [p.rsplit(dirscry.dirsep, 1)[1] for p in listed(r)] == made
    r = dirscry.run(["*.txt", "-sb=dc", "-sd=d"], path=search)
    assert [p.rsplit(dirscry.dirsep, 1)[1] for p in listed(r)] == made[::-1]


def test_name_sort_is_by_full_path(dirscry, tmp_path):
    a, b = tmp_path / "A", tmp_path / "B"
    for name in ("zeta.txt", "Beta.txt", "alpha.txt"):
        put(b / name)
    for name in ("Omega.txt", "mu.txt"):
        put(a / name)
    # PATH order B, A; the sort puts every file of A first, and ignores
    # letter case within a directory.
    r = dirscry.run(["*.txt", "-sb=name"], path=[b, a])
    assert listed(r) == [dirscry.path(a / "mu.txt"), dirscry.path(a / "Omega.txt"),
                         dirscry.path(b / "alpha.txt"), dirscry.path(b / "Beta.txt"),
                         dirscry.path(b / "zeta.txt")]
    r = dirscry.run(["*.txt", "-sb=name", "-sd=d"], path=[b, a])
    assert listed(r) == [dirscry.path(b / "zeta.txt"), dirscry.path(b / "Beta.txt"),
                         dirscry.path(b / "alpha.txt"), dirscry.path(a / "Omega.txt"),
                         dirscry.path(a / "mu.txt")]


def test_last_n_numbers_from_one_and_sums_only_shown_files(dirscry, ten):
    dirs, path_of = ten
    r = dirscry.run(["*.bin", "-sb=size", "-lm=l2", "-n", "-s", "-u"], path=dirs)
    # The size column keeps the width of the largest size of all found
    # files, the skipped ones included: 8 000 is five characters wide.
    assert r.lines[:4] == [f"  1. | 5 000 | {path_of['f2.bin']}",
                           f"  2. | 8 000 | {path_of['f8.bin']}",
                           "Files: 2",
                           "Total size: 13 000 bytes  [12.70 KB]"]
    r = dirscry.run(["*.bin", "-sb=size", "-lm=l2", "-sd=d", "-n", "-s"], path=dirs)
    assert r.lines == [f"  1. |     4 | {path_of['f6.bin']}",
                       f"  2. |     1 | {path_of['f3.bin']}"]


def test_case_sensitive_name_sort(dirscry, tmp_path):
    d = tmp_path / "bin"
    for name in ("B.txt", "a.txt", "A.txt", "b.txt", "9.txt", "10.txt"):
        put(d / name)
    r = dirscry.run(["*.txt", "-sb=name", "-cs=1"], path=[d])
    got = [p.rsplit(dirscry.dirsep, 1)[1] for p in listed(r)]
    # The locale's order: digits before letters, a letter's small form first.
    if dirscry.is_windows:
        # Windows compares found names without regard to case: "A.txt" and
        # "B.txt" are the names already found.
        assert got == ["10.txt", "9.txt", "a.txt", "b.txt"]
    else:
        assert got == ["10.txt", "9.txt", "a.txt", "A.txt", "b.txt", "B.txt"]

"""Each directory's entries come in name order without regard to case
(upper-cased, then byte order), however the directory was filled, so
listings and the ties of later sorts agree on every machine; on Linux a file
with an execute bit takes the EXE colour."""

from __future__ import annotations

import os
import random

import pytest

from search_fixtures import DEFAULT, fg_bg, line_runs, listed, put

GREEN, CYAN = fg_bg(10), fg_bg(11)

# The order NTFS keeps: "_" (0x5F) follows the letters, "-" and "." come
# before them, a name after its own prefix.
IN_ORDER = ["a.txt", "A1", "a10", "B-2", "b.2", "Beta", "b_2", "tool", "TOOL-1", "tool.1",
            "tool_b", "Zeta", "_x"]


def shuffled_dir(root, names, seed):
    d = root / "bin"
    d.mkdir()
    order = list(names)
    random.Random(seed).shuffle(order)
    for name in order:
        put(d / name, 1)
    return d


@pytest.mark.parametrize("seed", [1, 2, 3])
def test_a_directory_lists_in_name_order(dirscry, tmp_path, seed):
    d = shuffled_dir(tmp_path, IN_ORDER, seed)
    r = dirscry.run(["*"], path=[d])
    assert r.code == 0
    assert listed(r) == [dirscry.path(d / n) for n in IN_ORDER]


def test_size_ties_fall_the_same_way_whatever_the_creation_order(dirscry, tmp_path):
    # Equal sizes: the listing's quicksort works on the name order, so the
    # outcome is fixed (three equal entries come out reversed).
    outcomes = set()
    for seed in (1, 2, 3, 4):
        root = tmp_path / str(seed)
        root.mkdir()
        d = shuffled_dir(root, ["c", "a", "b"], seed)
        r = dirscry.run(["*", "-sb=size"], path=[d])
        outcomes.add(tuple(p.rsplit(dirscry.dirsep, 1)[-1] for p in listed(r)))
    assert outcomes == {("c", "b", "a")}


def test_names_differing_only_in_case_come_by_their_bytes(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Windows names cannot differ only in case")
    d = shuffled_dir(tmp_path, ["make", "MAKE", "Make"], 7)
    r = dirscry.run(["make", "-cs=0"], path=[d])
    assert listed(r) == [str(d / n) for n in ("MAKE", "Make", "make")]


def line_colours(out: bytes) -> dict[str, set]:
    result = {}
    for runs in line_runs(out):
        text = b"".join(t for _, t in runs).decode()
        result[text.rsplit("/", 1)[-1]] = {c for c, _ in runs}
    return result


def test_an_execute_bit_makes_the_exe_colour_on_linux(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("on Windows the extension makes a program")
    d = tmp_path / "bin"
    modes = {"prog": 0o755, "owner-only": 0o700, "others-only": 0o601, "data": 0o644,
             "lib.dll": 0o755, "script.sh": 0o755}
    for name, mode in modes.items():
        put(d / name, 2)
        os.chmod(d / name, mode)
    os.symlink(d / "prog", d / "link-to-prog")
    os.symlink(d / "data", d / "link-to-data")
    r = dirscry.run_tty(["*"], path=[d])
    assert r.code == 0
    assert line_colours(r.out) == {
        "prog": {GREEN}, "owner-only": {GREEN}, "others-only": {GREEN}, "data": {DEFAULT},
        # An extension rule comes first; a link answers for its target.
        "lib.dll": {CYAN}, "script.sh": {GREEN}, "link-to-prog": {GREEN}, "link-to-data": {DEFAULT},
    }
    # Switched off with the other EXE colouring.
    for off in (["-he=0"], ["-hn"]):
        colours = line_colours(dirscry.run_tty(["*", *off], path=[d]).out)
        assert colours["prog"] == {DEFAULT}, off

"""--conflicts: only names found in more than one directory, each name's
entries together in search order (the one that runs first), one file seen
through two directories counted once, shadowed entries dark grey on a
terminal, limits counting names, sorting ordering the names."""

from __future__ import annotations

import json
import os

import pytest

from search_fixtures import DEFAULT, fg_bg, line_runs, listed, put, summary

GREY, GREEN, ERROR = fg_bg(8), fg_bg(10), fg_bg(15, 4)


@pytest.fixture
def shadows(tmp_path):
    """a/ b/ c/ with tool in all three, lib in b and c, only in a; a linked
    directory that leads to b."""
    a, b, c = tmp_path / "a", tmp_path / "b", tmp_path / "c"
    put(a / "tool", 30)
    put(b / "tool", 10)
    put(c / "tool", 20)
    put(b / "lib", 5)
    put(c / "lib", 50)
    put(a / "only", 1)
    os.symlink(b, tmp_path / "b-link")
    return tmp_path


def paths(dirscry, root, *rel):
    return [dirscry.path(root / r) for r in rel]


def test_groups_in_search_order_the_winner_first(dirscry, shadows):
    path = [shadows / d for d in ("a", "b", "c")]
    r = dirscry.run(["*", "--conflicts"], path=path)
    assert r.code == 0
    # Names in the order of their first entry; inside, the search order.
    assert listed(r) == paths(dirscry, shadows, "a/tool", "b/tool", "c/tool", "b/lib", "c/lib")


def test_one_file_through_two_directories_counts_once(dirscry, shadows):
    # b-link/lib is b/lib: with c/lib there are still two files; "only"
    # never conflicts, whatever the link.
    path = [shadows / d for d in ("b", "b-link", "c")]
    r = dirscry.run(["lib", "only", "--conflicts"], path=path)
    assert listed(r) == paths(dirscry, shadows, "b/lib", "c/lib")
    r = dirscry.run(["lib", "--conflicts"], path=[shadows / "b", shadows / "b-link"])
    assert (r.code, r.lines, r.err_lines) == (2, [], ["No files found."])
    # Without --conflicts both names stand, as before.
    assert len(listed(dirscry.run(["lib"], path=[shadows / "b", shadows / "b-link"]))) == 2


def test_limits_count_names(dirscry, shadows):
    path = [shadows / d for d in ("a", "b", "c")]
    cases = [
        (["-lm=1"], ["a/tool", "b/tool", "c/tool"]),
        (["-lm=l1"], ["b/lib", "c/lib"]),
        (["-lm=5"], ["a/tool", "b/tool", "c/tool", "b/lib", "c/lib"]),
        # The first names found, then sorted; the last ones after sorting.
        (["-lm=1", "-sb=name"], ["a/tool", "b/tool", "c/tool"]),
        (["-lm=l1", "-sb=name"], ["a/tool", "b/tool", "c/tool"]),
    ]
    for extra, expected in cases:
        r = dirscry.run(["*", "--conflicts", *extra], path=path)
        assert listed(r) == paths(dirscry, shadows, *expected), extra


def test_sorting_orders_names_by_their_first_entry(dirscry, shadows):
    path = [shadows / d for d in ("a", "b", "c")]
    cases = [
        (["-sb=name"], ["b/lib", "c/lib", "a/tool", "b/tool", "c/tool"]),
        (["-sb=name", "-sd=d"], ["a/tool", "b/tool", "c/tool", "b/lib", "c/lib"]),
        # a/tool (30 bytes) against b/lib (5 bytes): the shadowed sizes do not count.
        (["-sb=size"], ["b/lib", "c/lib", "a/tool", "b/tool", "c/tool"]),
        (["-sb=size", "-sd=d"], ["a/tool", "b/tool", "c/tool", "b/lib", "c/lib"]),
    ]
    for extra, expected in cases:
        r = dirscry.run(["*", "--conflicts", *extra], path=path)
        assert listed(r) == paths(dirscry, shadows, *expected), extra


def test_columns_numbers_and_summary(dirscry, shadows):
    path = [shadows / d for d in ("b", "c")]
    r = dirscry.run(["lib", "--conflicts", "-n", "-s", "-u"], path=path)
    assert r.lines[:2] == [f"  1. |  5 | {dirscry.path(shadows / 'b' / 'lib')}",
                           f"  2. | 50 | {dirscry.path(shadows / 'c' / 'lib')}"]
    assert summary(r)[:2] == ["Files: 2", "Total size: 55 bytes  [55 bytes]"]


def test_names_compare_as_the_file_system_compares_them(dirscry, tmp_path):
    put(tmp_path / "a" / "Tool", 1)
    put(tmp_path / "b" / "tool", 1)
    r = dirscry.run(["tool", "--conflicts"], path=[tmp_path / "a", tmp_path / "b"])
    if dirscry.is_windows:
        assert len(listed(r)) == 2
    else:
        assert (r.code, r.lines, r.err_lines) == (2, [], ["No files found."])


def test_shadowed_entries_are_dark_grey_on_a_terminal(dirscry, tmp_path):
    a, b, c = tmp_path / "a", tmp_path / "b", tmp_path / "c"
    for d in (a, b, c):
        put(d / "run", 1)
        os.chmod(d / "run", 0o755)
    os.symlink(tmp_path / "nowhere", c / "dangling")
    os.symlink(tmp_path / "nowhere", b / "dangling")
    r = dirscry.run_tty(["run", "dangling", "--conflicts", "-S"], path=[a, b, c])
    colours = [{colour for colour, _ in runs} for runs in line_runs(r.out)]
    # The one that runs keeps its type colour; an unreadable size wins over grey.
    assert colours[:5] == [{GREEN}, {GREY}, {GREY}, {ERROR}, {ERROR}]


def test_quiet_tells_whether_any_name_conflicts(dirscry, shadows):
    for names, code in ((["only"], 2), (["tool"], 0)):
        r = dirscry.run([*names, "--conflicts", "-q"], path=[shadows / "a", shadows / "b"])
        assert (r.code, r.out) == (code, b""), names


def test_json_says_which_entries_are_shadowed(dirscry, shadows):
    path = [shadows / d for d in ("a", "b", "c")]
    r = dirscry.run(["tool", "--conflicts", "--json"], path=path)
    records = [json.loads(line) for line in r.out.decode().splitlines()]
    files = [rec["data"] for rec in records if rec["type"] == "file"]
    assert [(f["path"]["text"], f["shadowed"]) for f in files] == [
        (dirscry.path(shadows / "a" / "tool"), False),
        (dirscry.path(shadows / "b" / "tool"), True),
        (dirscry.path(shadows / "c" / "tool"), True),
    ]
    # Without --conflicts there is no such field.
    plain = dirscry.run(["tool", "--json"], path=path)
    assert all("shadowed" not in json.loads(l)["data"] for l in plain.out.decode().splitlines())

"""--path-check: every PATH piece in order with its state, coloured on a
terminal, exit code 0 only when every piece is ok."""

from __future__ import annotations

import json
import os

import pytest

from search_fixtures import fg_bg, line_runs, put
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)

GREEN, YELLOW, RED = fg_bg(10), fg_bg(14), fg_bg(12)


def check(dirscry, path, *extra, cwd):
    r = dirscry.run(["--path-check", *extra], path=path, cwd=cwd)
    return r.code, r.lines


def test_a_sound_path(dirscry, tmp_path):
    a, b = tmp_path / "a", tmp_path / "b"
    a.mkdir()
    b.mkdir()
    code, lines = check(dirscry, [a, b], "-n", cwd=tmp_path)
    assert (code, lines) == (0, [f" 1.  {dirscry.path(a)} | ok", f" 2.  {dirscry.path(b)} | ok"])


def test_every_state(dirscry, tmp_path):
    d = tmp_path
    (d / "a").mkdir()
    (d / "rel").mkdir()
    put(d / "file", 1)
    os.symlink(d / "a", d / "link")
    os.symlink(d / "nowhere", d / "dangling")
    P = dirscry.path
    sep = dirscry.dirsep
    pieces = [P(d / "a"), P(d) + sep + sep + "a" + sep + "." + sep, "rel", "", P(d / "link"),
              P(d / "missing"), P(d / "file"), P(d / "dangling"), P(d / "file") + sep + "x",
              P(d / "a") + sep + ".." + sep + "a"]
    empty = ("empty (the current directory to a shell)" if not dirscry.is_windows
             else "empty (skipped)")
    code, lines = check(dirscry, pieces, cwd=d)
    assert code == 2
    assert lines == [
        f"{pieces[0]} | ok",
        f"{pieces[1]} | same directory as piece 1",
        "rel | relative (depends on the current directory)",
        f" | {empty}",
        f"{pieces[4]} | same directory as piece 1",
        f"{pieces[5]} | missing",
        f"{pieces[6]} | not a directory",
        f"{pieces[7]} | missing",
        f"{pieces[8]} | missing",
        f"{pieces[9]} | same directory as piece 1",
    ]


def test_relative_pieces_are_checked_against_the_current_directory(dirscry, tmp_path):
    (tmp_path / "here").mkdir()
    code, lines = check(dirscry, ["here", "gone"], cwd=tmp_path)
    assert code == 2
    assert lines == ["here | relative (depends on the current directory)",
                     "gone | relative (depends on the current directory), missing"]


def test_unset_and_empty_path(dirscry, tmp_path):
    assert check(dirscry, None, cwd=tmp_path) == (2, ["PATH is not set."])
    if not dirscry.is_windows:  # Wine gives the process a PATH of its own when it is empty
        assert check(dirscry, "", cwd=tmp_path) == (2, ["PATH is empty."])


def test_another_variable_and_quiet(dirscry, tmp_path):
    (tmp_path / "a").mkdir()
    env = {"TOOLS": dirscry.path(tmp_path / "a") + dirscry.sep + dirscry.path(tmp_path / "gone")}
    r = dirscry.run(["--path-check", "--var=TOOLS"], path=[tmp_path / "a"], cwd=tmp_path, env=env)
    assert (r.code, r.lines) == (2, [f"{dirscry.path(tmp_path / 'a')} | ok",
                                     f"{dirscry.path(tmp_path / 'gone')} | missing"])
    r = dirscry.run(["--path-check", "--var=NOTHING_HERE"], path=[tmp_path], cwd=tmp_path)
    assert (r.code, r.lines) == (2, ["NOTHING_HERE is not set."])
    for path, code in (([tmp_path / "a"], 0), ([tmp_path / "gone"], 2)):
        r = dirscry.run(["--path-check", "-q"], path=path, cwd=tmp_path)
        assert (r.code, r.out) == (code, b"")


def test_windows_quoted_piece(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("Linux keeps quotes as part of a name")
    d = tmp_path / "semi;colon"
    d.mkdir()
    code, lines = check(dirscry, f'"{dirscry.path(d)}";"{dirscry.path(tmp_path)}"', cwd=tmp_path)
    assert (code, lines) == (0, [f"{dirscry.path(d)} | ok", f"{dirscry.path(tmp_path)} | ok"])


def test_linux_writable_by_other_users(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Linux permissions")
    names = {"world": 0o777, "group": 0o775, "sticky": 0o1777, "plain": 0o755}
    for name, mode in names.items():
        (tmp_path / name).mkdir()
        os.chmod(tmp_path / name, mode)
    owned = tmp_path / "owned"
    owned.mkdir()
    os.chown(owned, 65534, -1)  # nobody
    code, lines = check(dirscry, [tmp_path / n for n in (*names, "owned")], cwd=tmp_path)
    assert code == 2
    assert lines == [
        f"{tmp_path / 'world'} | writable by other users (world-writable)",
        f"{tmp_path / 'group'} | writable by other users (group-writable)",
        f"{tmp_path / 'sticky'} | ok",
        f"{tmp_path / 'plain'} | ok",
        f"{tmp_path / 'owned'} | writable by other users (owned by nobody)",
    ]


def test_linux_unreadable_and_unsearchable_as_an_unprivileged_user(dirscry, shared_tmp):
    d = shared_tmp
    for name, mode in {"ok": 0o755, "no-read": 0o311, "no-search": 0o644}.items():
        (d / name).mkdir()
        os.chmod(d / name, mode)
    pieces = [d / "ok", d / "no-read", d / "no-search", d / "no-search" / "inner"]
    r = run_as_nobody(dirscry, ["--path-check"], path=pieces, cwd=d)
    # Owned by root, not by the user: that is no warning (root may change any
    # directory anyway).
    assert (r.code, r.lines) == (2, [
        f"{d / 'ok'} | ok",
        f"{d / 'no-read'} | not readable: Permission denied",
        f"{d / 'no-search'} | not searchable: Permission denied",
        f"{d / 'no-search' / 'inner'} | cannot be reached: Permission denied",
    ])


def test_states_are_coloured_on_a_terminal(dirscry, tmp_path):
    (tmp_path / "a").mkdir()
    r = dirscry.run_tty(["--path-check"], path=[tmp_path / "a", "rel", tmp_path / "gone"],
                        cwd=tmp_path)
    runs = line_runs(r.out)
    coloured = [[(c, t.decode()) for c, t in line if c != (None, None)] for line in runs]
    assert coloured == [[(GREEN, "ok")],
                        [(YELLOW, "relative (depends on the current directory)"), (RED, "missing")],
                        [(RED, "missing")]]


def test_json_gives_one_record_per_piece(dirscry, tmp_path):
    (tmp_path / "a").mkdir()
    a = dirscry.path(tmp_path / "a")
    r = dirscry.run(["--path-check", "--json"], path=[tmp_path / "a", "rel", tmp_path / "a"],
                    cwd=tmp_path)
    assert r.code == 2
    records = [json.loads(line) for line in r.out.decode().splitlines()]
    # The summary closes every JSON run; no file is counted here.
    assert records[-1]["type"] == "summary"
    assert {k: v for k, v in records.pop()["data"].items() if k != "elapsed_ms"} == {
        "files": 0, "total_size": 0, "errors": 0}
    assert records == [
        {"type": "path_piece", "data": {"index": 1, "piece": {"text": a}, "ok": True, "states": [
            {"state": "ok", "level": "ok", "message": "ok"}]}},
        {"type": "path_piece", "data": {"index": 2, "piece": {"text": "rel"}, "ok": False, "states": [
            {"state": "relative", "level": "warning",
             "message": "relative (depends on the current directory)"},
            {"state": "missing", "level": "error", "message": "missing"}]}},
        {"type": "path_piece", "data": {"index": 3, "piece": {"text": a}, "ok": False, "states": [
            {"state": "duplicate", "level": "warning", "message": "same directory as piece 1"}]}},
    ]
    # -0: the pieces alone, as -ld writes them.
    r = dirscry.run(["--path-check", "-0"], path=[tmp_path / "a", "rel"], cwd=tmp_path)
    assert (r.code, r.out) == (2, a.encode() + b"\0rel\0")

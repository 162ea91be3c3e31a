"""--path-check: every PATH piece in order with its states, coloured on a
terminal by severity; exit code 2 only when a piece is unsafe (someone else
may decide what runs) or broken (the search cannot use it)."""

from __future__ import annotations

import json
import os
import pwd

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
        f"{pieces[4]} | same directory as piece 1 (through a link; harmless)",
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
    # A message: standard output holds no report.
    r = dirscry.run(["--path-check"], path=None, cwd=tmp_path)
    assert (r.code, r.out, r.err_lines) == (2, b"", ["PATH is not set."])
    if not dirscry.is_windows:  # Wine gives the process a PATH of its own when it is empty
        r = dirscry.run(["--path-check"], path="", cwd=tmp_path)
        assert (r.code, r.out, r.err_lines) == (2, b"", ["PATH is empty."])


def test_another_variable_and_quiet(dirscry, tmp_path):
    (tmp_path / "a").mkdir()
    put(tmp_path / "file", 1)
    env = {"TOOLS": dirscry.sep.join(dirscry.path(tmp_path / n) for n in ("a", "gone", "file"))}
    r = dirscry.run(["--path-check", "--var=TOOLS"], path=[tmp_path / "a"], cwd=tmp_path, env=env)
    assert (r.code, r.lines) == (2, [f"{dirscry.path(tmp_path / 'a')} | ok",
                                     f"{dirscry.path(tmp_path / 'gone')} | missing",
                                     f"{dirscry.path(tmp_path / 'file')} | not a directory"])
    r = dirscry.run(["--path-check", "--var=NOTHING_HERE"], path=[tmp_path], cwd=tmp_path)
    assert (r.code, r.lines, r.err_lines) == (2, [], ["NOTHING_HERE is not set."])
    # A missing piece is a warning, a file in its place breaks the search.
    for path, code in (([tmp_path / "a"], 0), ([tmp_path / "gone"], 0), ([tmp_path / "file"], 2)):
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
    names = {"world": 0o777, "group": 0o775, "sticky": 0o1777, "plain": 0o755, "own-group": 0o775}
    for name, mode in names.items():
        (tmp_path / name).mkdir()
        os.chmod(tmp_path / name, mode)
    os.chown(tmp_path / "group", -1, 50)  # staff
    owned = tmp_path / "owned"
    owned.mkdir()
    os.chown(owned, 65534, -1)  # nobody
    code, lines = check(dirscry, [tmp_path / n for n in (*names, "owned")], cwd=tmp_path)
    assert code == 2
    plant = "any of them can plant a command here"
    assert lines == [
        f"{tmp_path / 'world'} | writable by other users (others): {plant}",
        f"{tmp_path / 'group'} | writable by other users (group staff): {plant}",
        # The sticky bit keeps others from removing what is there, not from adding.
        f"{tmp_path / 'sticky'} | writable by other users (others): {plant}",
        f"{tmp_path / 'plain'} | ok",
        # The group of root (the user running), with nobody else in it.
        f"{tmp_path / 'own-group'} | ok",
        f"{tmp_path / 'owned'} | owned by nobody: that user can plant a command here",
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
    os.symlink(tmp_path / "a", tmp_path / "link")
    r = dirscry.run_tty(["--path-check"],
                        path=[tmp_path / "a", "rel", tmp_path / "gone", tmp_path / "link"],
                        cwd=tmp_path)
    runs = line_runs(r.out)
    coloured = [[(c, t.decode()) for c, t in line if c != (None, None)] for line in runs]
    # Unsafe and broken are red, warnings yellow, notes plain.
    assert coloured == [[(GREEN, "ok")],
                        [(RED, "relative (depends on the current directory)"), (YELLOW, "missing")],
                        [(YELLOW, "missing")],
                        []]
    assert runs[3] == [((None, None), f"{tmp_path / 'link'} | same directory as piece 1 "
                                      "(through a link; harmless)".encode())]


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
        {"type": "path_piece", "data": {"index": 1, "piece": {"text": a}, "ok": True,
                                        "severity": "ok", "states": [
            {"state": "ok", "level": "ok", "severity": "ok", "message": "ok"}]}},
        {"type": "path_piece", "data": {"index": 2, "piece": {"text": "rel"}, "ok": False,
                                        "severity": "unsafe", "states": [
            {"state": "relative", "level": "error", "severity": "unsafe",
             "message": "relative (depends on the current directory)"},
            {"state": "missing", "level": "warning", "severity": "warning",
             "message": "missing"}]}},
        {"type": "path_piece", "data": {"index": 3, "piece": {"text": a}, "ok": False,
                                        "severity": "warning", "states": [
            {"state": "duplicate", "level": "warning", "severity": "warning",
             "message": "same directory as piece 1"}]}},
    ]
    # -0: the pieces alone, as -ld writes them.
    r = dirscry.run(["--path-check", "-0"], path=[tmp_path / "a", "rel"], cwd=tmp_path)
    assert (r.code, r.out) == (2, a.encode() + b"\0rel\0")


def merged_usr(root):
    """Debian 12's layout: /sbin and /bin are links into /usr, and its default
    PATH names both."""
    for d in ("usr/sbin", "usr/bin"):
        (root / d).mkdir(parents=True)
    os.symlink("usr/sbin", root / "sbin")
    os.symlink("usr/bin", root / "bin")
    return [root / "usr/sbin", root / "usr/bin", root / "sbin", root / "bin"]


def test_a_merged_usr_path_passes_with_notes(dirscry, tmp_path):
    pieces = merged_usr(tmp_path)
    P = dirscry.path
    code, lines = check(dirscry, pieces, "-n", cwd=tmp_path)
    assert (code, lines) == (0, [
        f" 1.  {P(pieces[0])} | ok",
        f" 2.  {P(pieces[1])} | ok",
        f" 3.  {P(pieces[2])} | same directory as piece 1 (through a link; harmless)",
        f" 4.  {P(pieces[3])} | same directory as piece 2 (through a link; harmless)",
    ])
    r = dirscry.run(["--path-check", "-q"], path=pieces, cwd=tmp_path)
    assert (r.code, r.out) == (0, b"")
    r = dirscry.run(["--path-check", "--json"], path=pieces, cwd=tmp_path)
    records = [json.loads(line) for line in r.out.decode().splitlines()][:-1]
    notes = [(d["severity"], d["ok"], d["states"]) for d in (rec["data"] for rec in records)][2:]
    assert notes == [
        ("note", False, [{"state": "same-directory-through-link", "level": "note",
                          "severity": "note",
                          "message": f"same directory as piece {n} (through a link; harmless)"}])
        for n in (1, 2)]


def test_pieces_others_may_change_are_unsafe(dirscry, tmp_path):
    plain = tmp_path / "plain"
    plain.mkdir()
    sticky = tmp_path / "sticky"  # as /tmp is
    (sticky / "mine").mkdir(parents=True)
    os.chmod(sticky, 0o1777)
    ww = tmp_path / "ww"
    (ww / "bin").mkdir(parents=True)
    os.chmod(ww, 0o777)
    P = dirscry.path
    # Wine shows a mode's bits for others as an access list granting Everyone.
    who = "Everyone" if dirscry.is_windows else "others"
    parent = f"is writable by other users ({who}): any of them can"
    pieces = [plain, sticky, ww / "bin", ww / "gone", sticky / "mine"]
    code, lines = check(dirscry, pieces, cwd=tmp_path)
    assert code == 2
    assert lines == [
        f"{P(plain)} | ok",
        f"{P(sticky)} | writable by other users ({who}): any of them can plant a command here",
        f"{P(ww / 'bin')} | parent {P(ww)} {parent} replace what is below it",
        f"{P(ww / 'gone')} | missing, parent {P(ww)} {parent} create the missing directory",
        # The sticky bit keeps others off what the user owns; Windows knows no sticky bit.
        f"{P(sticky / 'mine')} | "
        + (f"parent {P(sticky)} {parent} replace what is below it" if dirscry.is_windows else "ok"),
    ]


def test_pieces_another_user_owns_are_unsafe(dirscry, tmp_path):
    if os.geteuid() != 0:
        pytest.skip("giving a directory away needs root")
    theirs = tmp_path / "theirs"
    (theirs / "bin").mkdir(parents=True)
    os.chown(theirs, 65534, -1)  # nobody
    # Wine's name for the owner of a file that is not the user running it.
    owner = "NT AUTHORITY\\ANONYMOUS LOGON" if dirscry.is_windows else "nobody"
    r = dirscry.run(["--path-check", "--json"], path=[theirs, theirs / "bin"], cwd=tmp_path)
    assert r.code == 2
    records = [json.loads(line)["data"] for line in r.out.decode().splitlines()][:-1]
    assert [(d["severity"], [(s["state"], s["severity"], s["message"]) for s in d["states"]])
            for d in records] == [
        ("unsafe", [("owned-by-other-user", "unsafe",
                     f"owned by {owner}: that user can plant a command here")]),
        ("unsafe", [("parent-owned-by-other-user", "unsafe",
                     f"parent {dirscry.path(theirs)} is owned by {owner}: "
                     "that user can replace what is below it")]),
    ]


def test_given_directories_are_the_pieces(dirscry, tmp_path):
    (tmp_path / "a").mkdir()
    put(tmp_path / "file", 1)
    P = dirscry.path
    # --dir wins over PATH (here broken) as it does for -ld: made absolute, in order.
    r = dirscry.run(["--path-check", "-n", "--dir=a", f"--dir={P(tmp_path / 'gone')}",
                     f"--dir={P(tmp_path / 'a')}"], path=[tmp_path / "file"], cwd=tmp_path)
    assert (r.code, r.lines) == (0, [f" 1.  {P(tmp_path / 'a')} | ok",
                                     f" 2.  {P(tmp_path / 'gone')} | missing",
                                     f" 3.  {P(tmp_path / 'a')} | same directory as piece 1"])
    r = dirscry.run(["--path-check", "-q", f"--dir={P(tmp_path / 'file')}"], path=[tmp_path / "a"],
                    cwd=tmp_path)
    assert (r.code, r.out) == (2, b"")


def test_others_are_everyone_but_the_user_running_and_root(dirscry, shared_tmp):
    d = shared_tmp
    for name, owner, mode in (("root", 0, 0o755), ("mine", 65534, 0o755), ("open", 0, 0o777),
                              ("sticky", 0, 0o1777), ("sticky/mine", 65534, 0o755),
                              ("sticky/theirs", 1234, 0o755)):
        (d / name).mkdir()
        os.chown(d / name, owner, -1)
        os.chmod(d / name, mode)
    pieces = [d / "root", d / "mine", d / "open", d / "sticky" / "mine", d / "sticky" / "theirs"]
    r = run_as_nobody(dirscry, ["--path-check"], path=pieces, cwd=d)
    assert (r.code, r.lines) == (2, [
        f"{d / 'root'} | ok",
        f"{d / 'mine'} | ok",
        f"{d / 'open'} | writable by other users (others): any of them can plant a command here",
        f"{d / 'sticky' / 'mine'} | ok",
        f"{d / 'sticky' / 'theirs'} | owned by uid 1234: that user can plant a command here, "
        f"parent {d / 'sticky'} is writable by other users (others): "
        "any of them can replace what is below it",
    ])


def test_a_parent_named_in_a_state_is_escaped_on_a_terminal(dirscry, tmp_path):
    ww = tmp_path / "w\x1b[2Jw"
    (ww / "bin").mkdir(parents=True)
    os.chmod(ww, 0o777)
    r = dirscry.run_tty(["--path-check"], path=[ww / "bin"], cwd=tmp_path)
    safe = f"{tmp_path}/w\\x1B[2Jw".encode()
    text = b"".join(t for line in line_runs(r.out) for _, t in line)
    assert (r.code, text) == (2, safe + b"/bin | parent " + safe + b" is writable by other users "
                              b"(others): any of them can replace what is below it")


def test_shadowing_audit_names_commands_planted_ahead_of_system_ones(dirscry, shared_tmp):  # noqa: F811
    d = shared_tmp
    nobody = pwd.getpwnam("nobody").pw_uid if not dirscry.is_windows else 0
    for name, mode, owner, commands in (("mine", 0o755, nobody, ["apt-get", "only-mine"]),
                                        ("open", 0o777, 0, ["ls"]),
                                        ("sys", 0o755, 0, ["apt-get", "ls"])):
        (d / name).mkdir()
        for command in commands:
            (d / name / command).write_text("#!/bin/sh\n")
            os.chmod(d / name / command, 0o755)
        os.chown(d / name, owner, -1)
        os.chmod(d / name, mode)
    pieces = [d / "mine", d / "open", d / "sys"]
    r = run_as_nobody(dirscry, ["--path-check"], path=pieces, cwd=d)
    assert r.lines[3:] == [
        f"{d / 'mine' / 'apt-get'} shadows {d / 'sys' / 'apt-get'}",
        f"{d / 'open' / 'ls'} shadows {d / 'sys' / 'ls'}",
    ]
    r = run_as_nobody(dirscry, ["--path-check", "--json"], path=pieces, cwd=d)
    shadows = [json.loads(line)["data"] for line in r.lines if json.loads(line)["type"] == "shadow"]
    assert [(s["piece"], s["path"]["text"], s["shadowed_piece"], s["shadowed"]["text"], s["severity"])
            for s in shadows] == [
        (1, str(d / "mine" / "apt-get"), 3, str(d / "sys" / "apt-get"), "warning"),
        (2, str(d / "open" / "ls"), 3, str(d / "sys" / "ls"), "unsafe"),
    ]

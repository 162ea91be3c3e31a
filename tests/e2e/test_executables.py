"""-x/--executables: what the system would run as a command. On Linux regular
files (or links to them) the user may execute, an empty PATH piece standing
for the current directory; on Windows names with a PATHEXT extension, a name
without one tried with each extension in order, the current directory
first unless NoDefaultCurrentDirectoryInExePath is set."""

from __future__ import annotations

import json
import os

import pytest

from search_fixtures import listed, put
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)


def linux_only(dirscry):
    if dirscry.is_windows:
        pytest.skip("Linux: execute permission")


def windows_only(dirscry):
    if not dirscry.is_windows:
        pytest.skip("Windows: PATHEXT")


def executable(path, mode=0o755):
    put(path, 3)
    os.chmod(path, mode)
    return path


def test_linux_only_what_may_run(dirscry, tmp_path):
    linux_only(dirscry)
    a, b, c = tmp_path / "a", tmp_path / "b", tmp_path / "c"
    put(a / "tool", 3)                         # not executable: the shell skips it
    executable(b / "tool")
    (c / "tool").mkdir(parents=True)           # a directory never runs
    os.chmod(c / "tool", 0o755)
    executable(c / "real")
    os.symlink(c / "real", c / "tool-link")
    os.symlink(b / "tool", a / "tool-link")
    os.symlink(a / "tool", b / "tool-link")    # a link to a file that may not run
    path = [a, b, c]
    assert listed(dirscry.run(["tool"], path=path)) == [str(a / "tool"), str(b / "tool")]
    r = dirscry.run(["tool", "tool-link", "-x"], path=path)
    assert r.code == 0
    assert listed(r) == [str(a / "tool-link"), str(b / "tool"), str(c / "tool-link")]
    nothing = dirscry.run(["nothing", "-x"], path=path)
    assert (nothing.lines, nothing.err_lines) == ([], ["No files found."])


def test_linux_the_effective_users_permission_decides(dirscry, shared_tmp):
    linux_only(dirscry)
    d = shared_tmp / "bin"
    executable(d / "owner-only", 0o700)        # root's: nobody may not run it
    executable(d / "for-all", 0o755)
    os.chmod(d, 0o755)
    r = run_as_nobody(dirscry, ["*", "-x"], path=[d], cwd=shared_tmp)
    assert (r.code, listed(r)) == (0, [str(d / "for-all")])
    # Root may run anything with an execute bit.
    assert listed(dirscry.run(["*", "-x"], path=[d])) == [str(d / "for-all"), str(d / "owner-only")]


def test_linux_empty_piece_is_the_current_directory(dirscry, tmp_path):
    linux_only(dirscry)
    a, here = tmp_path / "a", tmp_path / "here"
    executable(a / "tool")
    executable(here / "tool")
    for value in (f"{a}::{a}/x", f"{a}:", f":{a}"):
        r = dirscry.run(["tool", "-x"], path=value, cwd=here)
        expected = [str(here / "tool"), str(a / "tool")] if value.startswith(":") else \
            [str(a / "tool"), str(here / "tool")]
        assert listed(r) == expected, value
        # Without -x an empty piece is no directory.
        assert listed(dirscry.run(["tool"], path=value, cwd=here)) == [str(a / "tool")], value


def test_windows_pathext_names_and_order(dirscry, tmp_path):
    windows_only(dirscry)
    a, b = tmp_path / "a", tmp_path / "b"
    for f in (a / "tool", a / "tool.exe", a / "tool.txt", b / "tool.BAT", b / "tool.cmd",
              b / "tool.com", b / "other.exe"):
        put(f, 2)
    A, B = (lambda n: dirscry.path(a / n)), (lambda n: dirscry.path(b / n))
    cases = [
        # The default PATHEXT: .COM;.EXE;.BAT;.CMD;...; per directory in that order.
        ({}, ["tool"], [A("tool.exe"), B("tool.com"), B("tool.BAT"), B("tool.cmd")]),
        ({"PATHEXT": ".CMD;.BAT"}, ["tool"], [B("tool.cmd"), B("tool.BAT")]),
        ({"PATHEXT": ".txt"}, ["tool"], [A("tool.txt")]),
        # A name with such an extension is taken as it is.
        ({}, ["tool.cmd"], [B("tool.cmd")]),
        ({}, ["TOOL.EXE", "t*.exe"], [A("tool.exe")]),
        # Masks too: without an extension of the list they are tried with each.
        ({"PATHEXT": ".EXE"}, ["*"], [A("tool.exe"), B("other.exe")]),
    ]
    for env, args, expected in cases:
        r = dirscry.run([*args, "-x"], path=[a, b], cwd=tmp_path, env=env)
        assert listed(r) == expected, (env, args)


def test_windows_current_directory_first(dirscry, tmp_path):
    windows_only(dirscry)
    a, here = tmp_path / "a", tmp_path / "here"
    put(a / "tool.exe", 2)
    put(here / "tool.exe", 2)
    r = dirscry.run(["tool", "-x"], path=[a], cwd=here)
    assert listed(r) == [dirscry.path(here / "tool.exe"), dirscry.path(a / "tool.exe")]
    r = dirscry.run(["tool", "-x"], path=[a], cwd=here,
                    env={"NoDefaultCurrentDirectoryInExePath": "1"})
    assert listed(r) == [dirscry.path(a / "tool.exe")]
    # Without -x the current directory is searched only with -c.
    assert listed(dirscry.run(["tool.exe"], path=[a], cwd=here)) == [dirscry.path(a / "tool.exe")]


def test_limits_count_only_what_may_run(dirscry, tmp_path):
    a, b = tmp_path / "a", tmp_path / "b"
    if dirscry.is_windows:
        put(a / "t1.txt", 1)
        put(b / "t2.exe", 1)
        put(b / "t3.exe", 1)
        names = ["t2.exe"]
    else:
        put(a / "t1", 1)
        executable(b / "t2")
        executable(b / "t3")
        names = ["t2"]
    r = dirscry.run(["t*", "-x", "-lm=1"], path=[a, b], cwd=tmp_path)
    assert [p.rsplit(dirscry.dirsep, 1)[-1] for p in listed(r)] == names


def test_quiet_answers_for_what_may_run(dirscry, tmp_path):
    a = tmp_path / "a"
    put(a / ("tool.txt" if dirscry.is_windows else "tool"), 1)
    mask = "tool*" if dirscry.is_windows else "tool"
    assert dirscry.run([mask, "-q"], path=[a], cwd=tmp_path).code == 0
    r = dirscry.run([mask, "-q", "-x"], path=[a], cwd=tmp_path)
    assert (r.code, r.out) == (2, b"")


def test_help_describes_the_new_options_for_the_target(dirscry, tmp_path):
    r = dirscry.run(["--help"], cwd=tmp_path)
    lines = r.lines
    more = lines.index("More options:")
    section = lines[more:lines.index("Information:")]
    text = " ".join(l.strip() for l in section)
    for start in ("  -x, --executables ", "      --conflicts ", "      --path-check "):
        assert any(l.startswith(start) for l in section), start
    if dirscry.is_windows:
        assert "names with an extension listed in PATHEXT" in text
        assert "writable by other users" not in text
    else:
        assert "regular files you may execute" in text
        assert "writable by other users" in text
    assert "sorting orders the names by their first entry" in text


def test_a_command_name_matches_as_the_command_search_matches_it(dirscry, tmp_path):
    # Twins that differ in letter case: the shells find only the exact name,
    # Windows finds either; --conflicts -x agrees with -x. Masks without -x
    # keep their own rule: letter case ignored unless -cs=1.
    c1, c2 = tmp_path / "c1", tmp_path / "c2"
    ext = ".exe" if dirscry.is_windows else ""
    executable(c1 / f"Tool{ext}")
    executable(c2 / f"tool{ext}")
    upper, lower = dirscry.path(c1 / f"Tool{ext}"), dirscry.path(c2 / f"tool{ext}")
    both = (0, [upper, lower])
    cases = {
        "tool -x": (["tool", "-x"], both if dirscry.is_windows else (0, [lower])),
        "TOOL -x": (["TOOL", "-x"], both if dirscry.is_windows else (2, [])),
        "TOOL -x -cs=1": (["TOOL", "-x", "-cs=1"], both if dirscry.is_windows else (2, [])),
        "Tool -x": (["Tool", "-x"], both if dirscry.is_windows else (0, [upper])),
        "a set -x": ([f"[t]ool{ext}", "-x"], both if dirscry.is_windows else (0, [lower])),
        "tool TOOL -x": (["tool", "TOOL", "-x"], both if dirscry.is_windows else (0, [lower])),
        "--conflicts -x": (["tool", "-x", "--conflicts"],
                           both if dirscry.is_windows else (2, [])),
        "no -x": ([f"tool{ext}"], both),
        "no -x, -cs=1": ([f"tool{ext}", "-cs=1"], (0, [lower])),
    }
    got = {}
    for name, (args, _) in cases.items():
        r = dirscry.run(args, path=[c1, c2], cwd=tmp_path)
        got[name] = (r.code, listed(r))
    assert got == {name: expected for name, (_, expected) in cases.items()}


def test_linux_a_directory_that_may_be_searched_but_not_read(dirscry, shared_tmp):
    # As the shells do, -x asks a directory for a name; a mask needs its
    # listing, and so does a search without -x.
    hidden, open_ = shared_tmp / "hidden", shared_tmp / "open"
    executable(hidden / "t1")
    executable(open_ / "t2")
    executable(open_ / "t1")
    os.chmod(hidden, 0o333)
    H, O1, O2 = str(hidden / "t1"), str(open_ / "t1"), str(open_ / "t2")
    cases = {
        "a name": (["t1", "-x"], (0, [H, O1])),
        "names": (["t2", "t1", "-x"], (0, [H, O2, O1])),
        "conflicts": (["t1", "-x", "--conflicts"], (0, [H, O1])),
        "a mask": (["t*", "-x"], (0, [O1, O2])),
        "names and a mask": (["t1", "t*", "-x"], (0, [O1, O2])),
        "no -x": (["t1"], (0, [O1])),
    }
    got = {}
    for name, (args, _) in cases.items():
        r = run_as_nobody(dirscry, args, path=[hidden, open_], cwd=shared_tmp)
        got[name] = (r.code, listed(r))
    assert got == {name: expected for name, (_, expected) in cases.items()}
    r = run_as_nobody(dirscry, ["t1", "-x", "-q"], path=[hidden], cwd=shared_tmp)
    assert (r.code, r.out) == (0, b"")
    # Given with --dir, the directory serves -x; a listing of it cannot start.
    r = run_as_nobody(dirscry, ["t1", "-x", f"--dir={hidden}"], path=[open_], cwd=shared_tmp)
    assert (r.code, listed(r), r.err) == (0, [H], b"")
    r = run_as_nobody(dirscry, ["t1", f"--dir={hidden}"], path=[open_], cwd=shared_tmp)
    assert (r.code, listed(r)) == (2, [])
    assert f'dirscry: cannot search "{hidden}": Permission denied' in r.err.decode().splitlines()


def test_windows_conflicts_group_the_forms_of_a_command(dirscry, tmp_path):
    windows_only(dirscry)
    a, b = tmp_path / "a", tmp_path / "b"
    for f in (a / "tool.bat", b / "tool.exe", b / "tool.cmd", b / "other.exe", a / "tool.txt"):
        put(f, 2)
    A, B = (lambda n: dirscry.path(a / n)), (lambda n: dirscry.path(b / n))
    # The one that runs first: directory order, then PATHEXT order
    # (.COM;.EXE;.BAT;.CMD;...) within a directory, whatever the name order.
    runs_first = [A("tool.bat"), B("tool.exe"), B("tool.cmd")]
    cases = {
        "tool -x": (["tool", "-x"], {}, (0, runs_first)),
        "tool -x --conflicts": (["tool", "-x", "--conflicts"], {}, (0, runs_first)),
        "* -x --conflicts": (["*", "-x", "--conflicts"], {}, (0, runs_first)),
        "PATHEXT order": (["tool", "-x", "--conflicts"], {"PATHEXT": ".CMD;.EXE"},
                          (0, [B("tool.cmd"), B("tool.exe")])),
        "one form only": (["other", "-x", "--conflicts"], {}, (2, [])),
        "no -x": (["tool.*", "--conflicts"], {}, (2, [])),
    }
    got = {}
    for name, (args, env, _) in cases.items():
        r = dirscry.run(args, path=[a, b], cwd=tmp_path, env=env)
        got[name] = (r.code, listed(r))
    assert got == {name: expected for name, (_, _, expected) in cases.items()}
    r = dirscry.run(["tool", "-x", "--conflicts", "--json"], path=[a, b], cwd=tmp_path)
    files = [rec["data"] for rec in map(json.loads, r.out.decode().splitlines())
             if rec["type"] == "file"]
    assert [(f["path"]["text"], f["shadowed"]) for f in files] == [
        (runs_first[0], False), (runs_first[1], True), (runs_first[2], True)]

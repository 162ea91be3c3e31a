"""Windows: --path-check marks each piece of the process's PATH by where it
comes from (the system PATH, the user PATH in the registry, or this process
only) and warns about stored values that go wrong. In a Wine prefix of its
own, so that the registry values written here reach no other test."""

from __future__ import annotations

import json
import shutil
import subprocess

import pytest

from test_windows_installer import Wine

USER_ENVIRONMENT = r"HKCU\Environment"


@pytest.fixture(scope="module")
def wine(dirscry, tmp_path_factory):
    if not dirscry.is_windows:
        pytest.skip("Linux keeps no stored PATH values")
    w = Wine(tmp_path_factory.mktemp("wine-prefix"), dirscry.wine_run)
    try:
        yield w
    finally:
        subprocess.run(["wineserver", "-k"], env=w.env, stdin=subprocess.DEVNULL,
                       capture_output=True, timeout=60)
        shutil.rmtree(w.prefix, ignore_errors=True)


def test_pieces_marked_system_user_or_this_process(dirscry, wine, tmp_path):
    user, mine = tmp_path / "user", tmp_path / "mine"
    user.mkdir()
    mine.mkdir()
    P = dirscry.path
    # REG_SZ: its %SystemRoot% stays as written in every process.
    value = f"{P(user)};%SystemRoot%\\never"
    assert wine.run("reg", "add", USER_ENVIRONMENT, "/v", "PATH", "/t", "REG_SZ", "/d", value,
                    "/f").code == 0
    r = dirscry.run(["--path-check"], path=["C:\\windows\\system32", user, mine],
                    cwd=tmp_path, env={"WINEPREFIX": str(wine.prefix)})
    assert r.lines == [
        "C:\\windows\\system32 | ok, from the system PATH",
        f"{P(user)} | ok, from the user PATH",
        f"{P(mine)} | ok, this process only",
        "the user PATH is REG_SZ and holds %...%, which is never expanded: make it REG_EXPAND_SZ",
    ]


def test_list_dirs_numbered_marks_each_piece_as_path_check_does(dirscry, wine, tmp_path):
    user, mine = tmp_path / "user", tmp_path / "mine"
    P = dirscry.path
    # C:\windows is in Wine's system PATH too: in both.
    value = f"{P(user)};C:\\windows"
    assert wine.run("reg", "add", USER_ENVIRONMENT, "/v", "PATH", "/t", "REG_EXPAND_SZ", "/d",
                    value, "/f").code == 0
    path = ["C:\\windows\\system32", user, mine, "C:\\windows", "%NEVER_SET%\\bin"]
    env = {"WINEPREFIX": str(wine.prefix)}
    ld = lambda *args: dirscry.run(["-ld", *args], path=path, cwd=tmp_path, env=env)  # noqa: E731
    both = "[from the system PATH, from the user PATH, in both the system and the user PATH]"
    assert ld("-n").lines == [
        " 1.  C:\\windows\\system32  [from the system PATH]",
        f" 2.  {P(user)}  [from the user PATH]",
        f" 3.  {P(mine)}  [this process only]",
        f" 4.  C:\\windows  {both}",
        " 5.  %NEVER_SET%\\bin  [this process only, holds %...%, never expanded]",
    ]
    # The mark stays with its piece through the sort; -ld alone, -0 and
    # another variable are as they were.
    assert ld("-n", "-sb", "-sd=d").lines[-2:] == [
        f" 4.  C:\\windows  {both}",
        " 5.  %NEVER_SET%\\bin  [this process only, holds %...%, never expanded]",
    ]
    assert ld().lines == ["C:\\windows\\system32", P(user), P(mine), "C:\\windows",
                          "%NEVER_SET%\\bin"]
    assert ld("-n", "-0").out == b"".join(
        (e if isinstance(e, str) else P(e)).encode() + b"\0" for e in path)
    other = dirscry.run(["-ld", "-n", "--var=DIRSCRY_DIRS"], cwd=tmp_path,
                        env={**env, "DIRSCRY_DIRS": "C:\\windows"})
    assert other.lines == [" 1.  C:\\windows"]
    given = dirscry.run(["-ld", "-n", "--dir=C:\\windows"], path=path, cwd=tmp_path, env=env)
    assert given.lines == [" 1.  C:\\windows"]

    records = [json.loads(line) for line in ld("-n", "--json").lines]
    origins = [[s["state"] for s in r["data"].get("origin", [])] for r in records
               if r["type"] == "dir"]
    assert origins == [["from-system"], ["from-user"], ["process-only"],
                       ["from-system", "from-user", "in-both"], ["process-only", "unexpanded"]]
    assert records[3]["data"]["origin"][2] == {
        "state": "in-both", "severity": "warning",
        "message": "in both the system and the user PATH"}
    assert "origin" not in json.loads(ld("--json").lines[0])["data"]

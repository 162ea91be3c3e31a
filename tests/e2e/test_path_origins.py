"""Windows: --path-check marks each piece of the process's PATH by where it
comes from (the system PATH, the user PATH in the registry, or this process
only) and warns about stored values that go wrong. In a Wine prefix of its
own, so that the registry values written here reach no other test."""

from __future__ import annotations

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

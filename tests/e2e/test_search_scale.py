"""Large inputs: a directory of 100 000 entries and a PATH of 1 000
directories, each made once per test from small files."""

from __future__ import annotations

import pathlib
import shutil
import tempfile

from search_fixtures import listed, put, summary


def test_directory_of_a_hundred_thousand_entries(dirscry, tmp_path):
    d = tmp_path / "many"
    d.mkdir()
    for i in range(100_000):
        open(d / f"f{i:05}.txt", "wb").close()
    put(d / "needle.exe", 3)
    r = dirscry.run(["*.exe", "f12345.*", "*99999*", "-n", "-sb=name", "-u"], path=[d], timeout=300)
    assert r.code == 0
    assert r.lines[:4] == ["  1. | " + dirscry.path(d / "f12345.txt"),
                           "  2. | " + dirscry.path(d / "f99999.txt"),
                           "  3. | " + dirscry.path(d / "needle.exe"),
                           "Files: 3"]
    if dirscry.is_windows:
        # Under Wine reading one file's information costs about 0.4 ms, so
        # a tenth of the entries is listed; the mask still sees every entry.
        r = dirscry.run(["*9.txt", "-u"], path=[d], timeout=300)
        assert summary(r)[0] == "Files: 10 000"
        assert len(set(listed(r))) == 10_000
        return
    r = dirscry.run(["*", "-u"], path=[d], timeout=300)
    assert summary(r)[:2] == ["Files: 100 001", "Total size: 3 bytes  [ 3 bytes]"]
    assert len(set(listed(r))) == 100_001


def test_path_of_a_thousand_directories(dirscry):
    # A short root keeps the PATH of a Windows process within its 32 767 characters.
    root = pathlib.Path(tempfile.mkdtemp(prefix="ds", dir="/tmp"))
    try:
        dirs = []
        for i in range(1000):
            d = root / f"{i:03}"
            d.mkdir()
            (d / f"f{i:03}.txt").write_bytes(b"x" * (i % 7))
            dirs.append(d)
        r = dirscry.run(["*.txt", "-n", "-u"], path=dirs, timeout=300)
        assert r.code == 0
        lines = r.lines
        assert lines[:3] == ["  1. | " + dirscry.path(dirs[0] / "f000.txt"),
                             "  2. | " + dirscry.path(dirs[1] / "f001.txt"),
                             "  3. | " + dirscry.path(dirs[2] / "f002.txt")]
        assert lines[998:1000] == ["999. | " + dirscry.path(dirs[998] / "f998.txt"),
                                   "1 000. | " + dirscry.path(dirs[999] / "f999.txt")]
        assert [l.split(" | ")[1] for l in lines[:1000]] == [
            dirscry.path(d / f"f{i:03}.txt") for i, d in enumerate(dirs)]
        # Sizes 0..6 repeating: 142 whole rounds of 21 bytes, then 0..5.
        assert summary(r)[:2] == ["Files: 1 000", "Total size: 2 997 bytes  [2.93 KB]"]
    finally:
        shutil.rmtree(root)

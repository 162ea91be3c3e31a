"""The columns of a listing line: numbers, both sizes, the three times under a
fixed time zone, attribute letters, and what an unreadable column does."""

from __future__ import annotations

import datetime
import os

import pytest

from search_fixtures import columns, dirs_of_one_file, error_list, file_lines, put, summary, utc


def test_number_and_human_readable_size_line(dirscry, tmp_path):
    f = put(tmp_path / "bin" / "one-and-a-half.dat", 1536)
    r = dirscry.run(["*.dat", "-n", "-S"], path=[f.parent])
    assert r.lines == ["  1. |    1.50 KB | " + dirscry.path(f)]


def test_size_column_is_as_wide_as_the_largest_size_found(dirscry, tmp_path):
    dirs = dirs_of_one_file(tmp_path, [("small", 5), ("large", 1234567), ("mid", 1000)])
    r = dirscry.run(["*", "-s"], path=dirs)
    assert [columns(l)[0] for l in r.lines] == ["        5", "1 234 567", "    1 000"]
    # Three digits need no group blank: width 3.
    dirs = dirs_of_one_file(tmp_path / "b", [("x", 999), ("y", 7)])
    r = dirscry.run(["*", "-s"], path=dirs)
    assert [columns(l)[0] for l in r.lines] == ["999", "  7"]


@pytest.mark.parametrize("size, human", [
    (0, "      0  B"),
    (5, "      5  B"),
    (1023, "   1023  B"),
    (1024, "   1.00 KB"),
    (1536, "   1.50 KB"),
    (1048575, "1024.00 KB"),
    (1048576, "   1.00 MB"),
    (1073741823, "1024.00 MB"),
    (5 * 1024 ** 3, "   5.00 GB"),
])
def test_human_readable_size(dirscry, tmp_path, size, human):
    f = put(tmp_path / "f.bin", size)  # sparse
    r = dirscry.run(["f.bin", "-S", "-s", "-u"], path=[tmp_path])
    grouped = f"{size:,}".replace(",", " ")
    assert r.lines[0] == f"{grouped} | {human} | {dirscry.path(f)}"
    total = human.strip().replace("  B", " bytes")
    if size < 1024:
        total = f"{size:2} bytes"
    assert summary(r)[1] == f"Total size: {grouped} bytes  [{total}]"


def test_summary_counts_and_sums_every_shown_file(dirscry, tmp_path):
    dirs = dirs_of_one_file(tmp_path, [(f"f{i}", 1000 * i) for i in range(1, 5)])
    r = dirscry.run(["*", "-u"], path=dirs)
    s = summary(r)
    assert s[:2] == ["Files: 4", "Total size: 10 000 bytes  [9.77 KB]"]
    assert s[2].startswith("Elapsed time: 00:00:")
    assert len(s[2]) == len("Elapsed time: 00:00:00.000") and s[2][-4] == "."


# A write at 2018-03-19 20:05:09.007 UTC and an access at 2019-12-31 23:59:59.900 UTC.
WRITE = utc(2018, 3, 19, 20, 5, 9, 7)
ACCESS = utc(2019, 12, 31, 23, 59, 59, 900)


@pytest.mark.parametrize("zone, write, access", [
    ("UTC", "2018-03-19 - 20:05:09", "2019-12-31 - 23:59:59"),
    ("Asia/Kolkata", "2018-03-20 - 01:35:09", "2020-01-01 - 05:29:59"),
    ("Asia/Tokyo", "2018-03-20 - 05:05:09", "2020-01-01 - 08:59:59"),
    ("America/Regina", "2018-03-19 - 14:05:09", "2019-12-31 - 17:59:59"),
])
def test_dates_are_local_time(dirscry, tmp_path, monkeypatch, zone, write, access):
    # Zones without daylight saving time: Windows converts with the zone's
    # present offset, Linux with the offset of the date itself.
    monkeypatch.setenv("TZ", zone)
    f = put(tmp_path / "bin" / "f.txt", 3, mtime_ns=WRITE, atime_ns=ACCESS)
    r = dirscry.run(["*.txt", "-dw", "-da"], path=[f.parent])
    assert r.lines == [f"{write} | {access} | {dirscry.path(f)}"]


@pytest.mark.parametrize("written, shown", [
    (utc(2018, 3, 19, 20, 5, 9, 999) + 600_000, "2018-03-19 - 20:05:09"),
    (utc(2018, 12, 31, 23, 59, 59, 999) + 900_000, "2018-12-31 - 23:59:59"),
    (utc(2018, 3, 19, 20, 5, 10), "2018-03-19 - 20:05:10"),
])
def test_times_are_cut_to_the_millisecond_never_rounded_up(dirscry, tmp_path, monkeypatch,
                                                           written, shown):
    monkeypatch.setenv("TZ", "UTC")
    f = put(tmp_path / "bin" / "f.txt", mtime_ns=written)
    r = dirscry.run(["*.txt", "-dw"], path=[f.parent])
    assert r.lines == [f"{shown} | {dirscry.path(f)}"]


def test_creation_date_is_when_the_file_was_made(dirscry, tmp_path, monkeypatch):
    monkeypatch.setenv("TZ", "Asia/Kolkata")
    zone = datetime.timezone(datetime.timedelta(hours=5, minutes=30))
    before = datetime.datetime.now(zone).replace(microsecond=0, tzinfo=None)
    f = put(tmp_path / "bin" / "new.txt", mtime_ns=WRITE)
    r = dirscry.run(["*.txt", "-dc", "-dw"], path=[f.parent])
    after = datetime.datetime.now(zone).replace(tzinfo=None)
    created, written, name = columns(r.lines[0])
    assert (written, name) == ("2018-03-20 - 01:35:09", dirscry.path(f))
    if dirscry.is_windows:
        # Wine keeps no creation time on a Unix file system: it reports the
        # last write time in its place.
        assert created == written
        return
    assert before <= datetime.datetime.strptime(created, "%Y-%m-%d - %H:%M:%S") <= after


def test_separators_and_tokens_inside_them(dirscry, tmp_path, monkeypatch):
    monkeypatch.setenv("TZ", "UTC")
    f = put(tmp_path / "bin" / "f.txt", 1536, mtime_ns=WRITE)
    r = dirscry.run(["*.txt", "-n", "-S", "-dw", "-sl=;", "-sdt=T"], path=[f.parent])
    assert r.lines == ["  1.;   1.50 KB;2018-03-19T20:05:09;" + dirscry.path(f)]
    # The separator is part of the pattern: its tokens are replaced too.
    r = dirscry.run(["*.txt", "-dw", "-sdt= $d/$ms "], path=[f.parent])
    assert r.lines == ["2018-03-19 19/007 20:05:09 | " + dirscry.path(f)]


def attribute_fixture(tmp_path):
    d = tmp_path / "bin"
    put(d / "plain.txt", 1)
    put(d / ".hidden", 1)
    put(d / "locked.txt", 1).chmod(0o444)
    put(d / ".hidden-locked", 1).chmod(0o444)
    (d / "link.txt").symlink_to("plain.txt")
    (d / "subdir").mkdir()
    (d / "dirlink").symlink_to("subdir")
    return d


def test_attribute_letters(dirscry, tmp_path):
    d = attribute_fixture(tmp_path)
    r = dirscry.run(["*", "-a", "-sb=name"], path=[d])
    got = {os.path.basename(p.replace("\\", "/")): a for a, p in map(columns, r.lines)}
    if dirscry.is_windows:
        # What Wine reports: every file has the archive bit, a symbolic link
        # is seen through to its target, dot files are hidden.
        expected = {"plain.txt": "---A---", ".hidden": "H--A---", "locked.txt": "--RA---",
                    ".hidden-locked": "H-RA---", "link.txt": "---A---"}
    else:
        # A link's own bits: its permissions are not its target's.
        expected = {"plain.txt": "-------", ".hidden": "H------", "locked.txt": "--R----",
                    ".hidden-locked": "H-R----", "link.txt": "----L--"}
    # Directories, and links to them, are never listed.
    assert got == expected
    assert r.code == 0


@pytest.fixture
def dangling(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Wine does not list a symbolic link that leads nowhere")
    d = tmp_path / "bin"
    put(d / "ok.exe", 10)
    (d / "gone.exe").symlink_to("missing.exe")
    (d / "gone.dll").symlink_to(tmp_path / "nowhere" / "x.dll")
    return d


def test_dangling_link_is_listed_with_its_size_unreadable(dirscry, dangling, monkeypatch):
    monkeypatch.setenv("TZ", "UTC")
    d = dangling
    os.utime(d / "gone.exe", ns=(WRITE, WRITE), follow_symlinks=False)
    r = dirscry.run(["gone.exe", "ok.exe", "-n", "-s", "-S", "-dw", "-a", "-u"], path=[d])
    assert r.code == 0
    lines = r.lines
    assert lines[0] == ("  1. |  - |          - | 2018-03-19 - 20:05:09 | ----L-- | "
                        + dirscry.path(d / "gone.exe"))
    assert columns(lines[1])[1:3] == ["10", "     10  B"]
    # The unknown size adds nothing to the total.
    assert summary(r)[:2] == ["Files: 2", "Total size: 10 bytes  [10 bytes]"]
    assert error_list(r) == [
        "Errors: 1",
        f'   1. [FileSize] Cannot read size of the file: "{dirscry.path(d / "gone.exe")}"',
    ]


def test_error_list_numbers_each_error_and_can_be_hidden(dirscry, dangling):
    d = dangling
    gone_exe, gone_dll = dirscry.path(d / "gone.exe"), dirscry.path(d / "gone.dll")
    r = dirscry.run(["gone.*", "-S", "-sb=name"], path=[d])
    assert file_lines(r) == ["         - | " + gone_dll, "         - | " + gone_exe]
    assert error_list(r) == [
        "Errors: 2",
        f'   1. [FileSize] Cannot read size of the file: "{gone_dll}"',
        f'   2. [FileSize] Cannot read size of the file: "{gone_exe}"',
    ]
    # Columns that do not need the size raise no error.
    r = dirscry.run(["gone.*", "-a", "-dw", "-sb=name"], path=[d])
    assert error_list(r) == []
    # -err=0 keeps the placeholder and drops the list.
    r = dirscry.run(["gone.*", "-s", "-err=0", "-sb=name"], path=[d])
    assert r.lines == ["- | " + gone_dll, "- | " + gone_exe]


def test_error_list_past_nine_entries_stays_aligned(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Wine does not list a symbolic link that leads nowhere")
    d = tmp_path / "bin"
    d.mkdir()
    for i in range(12):
        (d / f"gone{i:02}").symlink_to(f"missing{i}")
    r = dirscry.run(["*", "-s", "-sb=name"], path=[d])
    errors = error_list(r)
    assert errors[0] == "Errors: 12"
    assert [e[:11] for e in errors[1:]] == [f" {n:3}. [File" for n in range(1, 13)]
    assert errors[12].endswith(f'"{dirscry.path(d / "gone11")}"')


def test_listing_a_file_does_not_touch_its_access_time(dirscry, tmp_path, monkeypatch):
    monkeypatch.setenv("TZ", "UTC")
    f = put(tmp_path / "bin" / "f.txt", 100, mtime_ns=WRITE, atime_ns=ACCESS)
    first = dirscry.run(["*", "-l", "-s", "-dc", "-da"], path=[f.parent])
    again = dirscry.run(["*", "-l", "-s", "-dc", "-da"], path=[f.parent])
    assert file_lines(first) == file_lines(again)
    assert os.stat(f).st_atime_ns == ACCESS
    assert "2019-12-31 - 23:59:59" in file_lines(first)[0]

"""Found names as the file system has them: names differing only in letter
case, names that are not UTF-8, FIFOs and devices that must never block the
listing."""

from __future__ import annotations

import os

import pytest

from search_fixtures import columns, error_list, listed, plain, put, summary


def test_names_differing_only_in_case(dirscry, tmp_path):
    d = tmp_path / "bin"
    put(d / "Tool", 1)
    put(d / "tool", 22)
    r = dirscry.run(["tool", "-s", "-sb=name"], path=[d])
    assert r.code == 0
    if dirscry.is_windows:
        # One name for Windows: the second finding is a duplicate.
        assert len(r.lines) == 1
        assert r.lines[0].lower().endswith("\\bin\\tool")
    else:
        # Two files on Linux, each listed with its own size.
        assert sorted(r.lines) == [" 1 | " + dirscry.path(d / "Tool"),
                                   "22 | " + dirscry.path(d / "tool")]
        # -cs=1 matches the mask exactly: only "tool".
        r = dirscry.run(["tool", "-s", "-cs=1"], path=[d])
        assert r.lines == ["22 | " + dirscry.path(d / "tool")]


def test_same_file_through_two_spellings_of_a_mask_is_listed_once(dirscry, tmp_path):
    d = tmp_path / "bin"
    put(d / "Make.exe")
    r = dirscry.run(["make.exe", "M*.EXE", "*", "-u"], path=[d])
    assert listed(r) == [dirscry.path(d / "Make.exe")]
    assert summary(r)[0] == "Files: 1"


def test_names_with_blanks_and_letters_beyond_ascii(dirscry, tmp_path):
    d = tmp_path / "Prog Files ü 日本"
    for name in ("naïve ✓.exe", "über.txt", "ÉTÉ.txt", "plain.txt"):
        put(d / name)
    # Masks ignore the case of every letter, not only of a to z; blanks
    # around a mask are trimmed and an empty mask finds nothing.
    r = dirscry.run(["ÜBER*", " été.* ", "*✓*", "", "-n", "-sb=name"], path=[d])
    assert r.code == 0
    assert r.lines == ["  1. | " + dirscry.path(d / "ÉTÉ.txt"),
                       "  2. | " + dirscry.path(d / "naïve ✓.exe"),
                       "  3. | " + dirscry.path(d / "über.txt")]
    r = dirscry.run(["ÜBER*", "-cs=1"], path=[d])
    assert (r.code, r.lines, r.err_lines) == (2, [], ["No files found."])


def linux_only(dirscry):
    if dirscry.is_windows:
        pytest.skip("a Linux file-system feature")


def test_names_that_are_not_utf8_are_listed_byte_for_byte(dirscry, tmp_path):
    linux_only(dirscry)
    d = tmp_path / "bin"
    d.mkdir()
    raw = [b"caf\xe9.txt", b"\xff\xfe", b"half\xc3.txt", b"ok-\xc3\xa9.txt"]
    for name in raw:
        with open(os.path.join(os.fsencode(d), name), "wb") as f:
            f.write(b"1234")
    prefix = os.fsencode(d) + b"/"
    r = dirscry.run(["*", "-s"], path=[d])
    assert r.code == 0
    assert sorted(r.out.split(b"\n")[:-1]) == sorted(b"4 | " + prefix + n for n in raw)
    # Masks match such names too, and every column and highlight copes.
    for mask, found in [(b"caf*", [b"caf\xe9.txt"]), (b"*.txt", [b"caf\xe9.txt", b"half\xc3.txt",
                                                                  b"ok-\xc3\xa9.txt"]),
                        (b"??", [b"\xff\xfe"]), (b"ok-?.txt", [b"ok-\xc3\xa9.txt"])]:
        r = dirscry.run([mask], path=[d])
        assert sorted(r.out.split(b"\n")[:-1]) == sorted(prefix + n for n in found), mask
    args = ["*", "-l", "-s", "-hus=\xe9", "-hus2=a", "-sb=name"]
    tty, pipe = dirscry.run_tty(args, path=[d]), dirscry.run(args, path=[d])
    assert tty.code == 0
    timeless = lambda out: [l for l in out.split(b"\n") if not l.startswith(b"Elapsed")]
    # A terminal shows each malformed byte as an escape; a pipe gets the bytes.
    shown = {b"caf\xe9.txt": b"caf\\xE9.txt", b"\xff\xfe": b"\\xFF\\xFE",
             b"half\xc3.txt": b"half\\xC3.txt", b"ok-\xc3\xa9.txt": b"ok-\xc3\xa9.txt"}
    on_tty = timeless(pipe.out)
    for name, safe in shown.items():
        on_tty = [l.replace(name, safe) for l in on_tty]
    assert timeless(plain(tty.out)) == on_tty
    assert sum(l.endswith(tuple(raw)) for l in timeless(pipe.out)) == len(raw)


def test_fifo_and_devices_are_listed_without_blocking(dirscry, tmp_path):
    linux_only(dirscry)
    d = tmp_path / "bin"
    d.mkdir()
    os.mkfifo(d / "pipe")
    (d / "to-pipe").symlink_to("pipe")
    (d / "null").symlink_to("/dev/null")
    (d / "tty").symlink_to("/dev/tty")
    put(d / "plain.txt", 7)
    # Digests read data, so the listing's own columns are what is checked.
    r = dirscry.run(["*", "-n", "-s", "-S", "-dc", "-dw", "-da", "-a", "-u", "-sb=name"],
                    path=[d], timeout=20)
    assert r.code == 0
    rows = {os.path.basename(columns(l)[-1]): columns(l)[1:3] + columns(l)[6:7]
            for l in r.lines[:5]}
    assert rows == {
        "null": ["0", "      0  B", "----L--"],
        "pipe": ["0", "      0  B", "-------"],
        "plain.txt": ["7", "      7  B", "-------"],
        "to-pipe": ["0", "      0  B", "----L--"],
        "tty": ["0", "      0  B", "----L--"],
    }
    assert summary(r)[0] == "Files: 5"
    assert error_list(r) == []


def test_fifo_with_every_column_never_blocks(dirscry, tmp_path):
    # Whatever Wine reports for it, a FIFO must not stop the listing.
    d = tmp_path / "bin"
    d.mkdir()
    os.mkfifo(d / "pipe")
    put(d / "plain.txt", 7)
    r = dirscry.run(["*", "-l", "-s", "-dc", "-da", "-sb=name"], path=[d], timeout=30)
    assert r.code == 0
    assert [os.path.basename(p.replace("\\", "/")) for p in listed(r)] == ["pipe", "plain.txt"]
    if dirscry.is_windows:
        # Wine reports a FIFO with no size, times or attributes: each column
        # shows its placeholder and the error list names each, in column order.
        pipe = dirscry.path(d / "pipe")
        assert [c.strip() for c in columns(r.lines[0])[1:3]] == ["-", "-"]
        assert columns(r.lines[0])[3:7] == ["xxxx-xx-xx - xx:xx:xx"] * 3 + ["-------"]
        assert error_list(r) == [
            "Errors: 5",
            f'   1. [FileSize] Cannot read size of the file: "{pipe}"',
            f'   2. [C-Date] Cannot read creation date of the file: "{pipe}"',
            f'   3. [LW-Date] Cannot read last write date of the file: "{pipe}"',
            f'   4. [LA-Date] Cannot read last access date of the file: "{pipe}"',
            f'   5. [Attrs] Cannot read attributes of the file: "{pipe}"',
        ]

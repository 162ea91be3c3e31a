"""The CRC32, MD5, SHA-1 and SHA-256 columns against Python's own zlib and
hashlib, and what a file that cannot be hashed does to the listing."""

from __future__ import annotations

import hashlib
import os
import pathlib
import random
import re
import zlib

import pytest

from search_fixtures import DEFAULT, SEP, console_output, error_list, fg_bg, line_runs
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)

OPTIONS = ("--crc", "--md5", "--sha1", "--sha2")
PLACEHOLDER = {"--crc": "-" * 8, "--md5": "-" * 32, "--sha1": "-" * 40, "--sha2": "-" * 64}
CONTEXT = {"--crc": "CRC32", "--md5": "MD5", "--sha1": "SHA-1", "--sha2": "SHA-2"}
ERROR_COLORS = b"\x1b[97;41m"  # white on dark red

# Sizes around both read blocks (64512 for the digests, 102400 for the CRC)
# and one file of several MiB.
SIZES = (0, 1, 64511, 64512, 64513, 102400, 102401, 5 * 1024 * 1024 + 123)


def expected(data: bytes) -> dict[str, str]:
    return {
        "--crc": "%08X" % zlib.crc32(data),
        "--md5": hashlib.md5(data).hexdigest().upper(),
        "--sha1": hashlib.sha1(data).hexdigest().upper(),
        "--sha2": hashlib.sha256(data).hexdigest().upper(),
    }


def rows(result) -> dict[str, list[str]]:
    """The file lines of a listing: path -> its columns before the path."""
    out = {}
    for line in result.lines:
        if SEP not in line:
            continue
        *columns, path = line.split(SEP)
        out[path] = columns
    return out


@pytest.fixture
def fixtures(tmp_path):
    rng = random.Random(20240607)
    files = {f"size-{n}.bin": rng.randbytes(n) for n in SIZES}
    files["check.bin"] = b"123456789"
    return dirscry_tree(tmp_path, files), files


def dirscry_tree(tmp_path, files):
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for name, data in files.items():
        (bin_dir / name).write_bytes(data)
    return bin_dir


def test_every_column_matches_independent_implementations(dirscry, fixtures):
    bin_dir, files = fixtures
    r = dirscry.run(["*.bin", *OPTIONS], path=[bin_dir], cwd=bin_dir)
    assert r.code == 0
    got = rows(r)
    assert len(got) == len(files)
    for name, data in files.items():
        want = expected(data)
        assert got[dirscry.path(bin_dir / name)] == [want[o] for o in OPTIONS], name
    assert got[dirscry.path(bin_dir / "check.bin")][0] == "CBF43926"
    # An empty file's checksum is a real value, not an error.
    assert got[dirscry.path(bin_dir / "size-0.bin")][0] == "00000000"
    assert error_list(r)[1:] == []


@pytest.mark.parametrize("options", [["--sha2"], ["--crc"], ["--sha1", "--md5"], ["--sha2", "--crc", "--md5"]])
def test_columns_keep_their_order_whatever_the_options_order(dirscry, fixtures, options):
    bin_dir, files = fixtures
    r = dirscry.run(["size-1*.bin", *options], path=[bin_dir], cwd=bin_dir)
    assert r.code == 0
    shown = [o for o in OPTIONS if o in options]
    got = rows(r)
    names = [n for n in files if n.startswith("size-1")]
    assert sorted(got) == sorted(dirscry.path(bin_dir / n) for n in names)
    for name in names:
        want = expected(files[name])
        assert got[dirscry.path(bin_dir / name)] == [want[o] for o in shown], name


def test_empty_file_is_not_an_error_on_a_console(dirscry, tmp_path):
    bin_dir = dirscry_tree(tmp_path, {"empty.bin": b""})
    r = dirscry.run_tty(["*.bin", "--crc"], path=[bin_dir], cwd=bin_dir)
    assert r.code == 0
    assert r.out == ("00000000" + SEP + dirscry.path(bin_dir / "empty.bin") + "\n").encode()


def _fifo(bin_dir, name):
    os.mkfifo(bin_dir / name)


def _link_to_fifo(bin_dir, name):
    os.mkfifo(bin_dir.parent / "fifo-target")
    os.symlink(bin_dir.parent / "fifo-target", bin_dir / name)


def _deleted(bin_dir, name):
    # Listed (the link itself exists) while the data it names is gone.
    os.symlink(bin_dir.parent / "removed-file", bin_dir / name)


def _unreadable(bin_dir, name):
    (bin_dir / name).write_bytes(b"secret")
    os.chmod(bin_dir / name, 0)


def _link_to_device(bin_dir, name):
    os.symlink("/dev/zero", bin_dir / name)


BAD_FILES = {
    "fifo": _fifo,
    "link to fifo": _link_to_fifo,
    "deleted file": _deleted,
    "no read permission": _unreadable,
    "link to endless device": _link_to_device,
}
# The system's reason each kind gives at the end of its errors, on Linux and
# under Wine (None where Wine does not list such a file).
REASON = {
    "fifo": ("Not a regular file", "Invalid parameter."),
    "link to fifo": ("Not a regular file", "Invalid parameter."),
    "deleted file": ("No such file or directory", None),
    "no read permission": ("Permission denied", None),
    "link to endless device": ("Not a regular file", "Invalid parameter."),
}
# Root reads every file: where the tests run as root, these cases run the
# program as an unprivileged user, in a directory that user may enter.
UNPRIVILEGED = {"no read permission"}


@pytest.mark.parametrize("kind", list(BAD_FILES))
def test_a_file_that_cannot_be_hashed_gets_placeholders_and_errors(dirscry, tmp_path, request, kind):
    as_nobody = kind in UNPRIVILEGED and os.geteuid() == 0
    if as_nobody and dirscry.is_windows:
        pytest.skip("Wine runs as root here, and root reads every file")
    root = request.getfixturevalue("shared_tmp") if as_nobody else tmp_path
    bin_dir = dirscry_tree(root, {"a-good.bin": b"123456789", "z-good.bin": b""})
    BAD_FILES[kind](bin_dir, "m-bad.bin")
    args = ["*.bin", *OPTIONS]
    r = (run_as_nobody(dirscry, args, path=[bin_dir], cwd=bin_dir) if as_nobody
         else dirscry.run(args, path=[bin_dir], cwd=bin_dir, timeout=30))
    assert r.code == 0
    got = rows(r)
    bad = dirscry.path(bin_dir / "m-bad.bin")
    if bad not in got and kind == "deleted file":
        pytest.skip("this system does not list a dangling link")
    assert got[bad] == [PLACEHOLDER[o] for o in OPTIONS]
    # The listing goes on: the other files keep their real values.
    assert got[dirscry.path(bin_dir / "a-good.bin")] == [expected(b"123456789")[o] for o in OPTIONS]
    assert got[dirscry.path(bin_dir / "z-good.bin")] == [expected(b"")[o] for o in OPTIONS]
    reason = REASON[kind][1 if dirscry.is_windows else 0]
    assert r.lines[r.lines.index("Errors: 4") + 1:] == [
        f'   {n}. [{CONTEXT[o]}] Cannot calculate the {CONTEXT[o]} '
        f'{"cheksum" if o == "--crc" else "hash"} of the file: "{bad}" ({reason})'
        for n, o in enumerate(OPTIONS, 1)
    ]


def test_the_failed_line_is_shown_in_the_error_colours(dirscry, tmp_path):
    bin_dir = dirscry_tree(tmp_path, {"good.bin": b"abc"})
    _fifo(bin_dir, "pipe.bin")
    r = dirscry.run_console(["*.bin", "--md5"], path=[bin_dir], cwd=bin_dir, timeout=30)
    assert r.code == 0
    if not dirscry.is_windows:
        lines = r.out.split(b"\n")
        pipe_line = next(l for l in lines if l.endswith(b"pipe.bin\x1b[0m"))
        good_line = next(l for l in lines if l.endswith(b"good.bin"))
        assert pipe_line.startswith(ERROR_COLORS + PLACEHOLDER["--md5"].encode())
        assert good_line == (expected(b"abc")["--md5"] + SEP + str(bin_dir / "good.bin")).encode()
    # In colours as written, on both targets (a Wine console spells them its own way).
    lines = line_runs(console_output(dirscry, r.out))
    assert lines[:2] == [
        [(DEFAULT, (expected(b"abc")["--md5"] + SEP + dirscry.path(bin_dir / "good.bin")).encode())],
        [(fg_bg(15, 4), (PLACEHOLDER["--md5"] + SEP + dirscry.path(bin_dir / "pipe.bin")).encode())],
    ]


def test_devices_on_path_are_listed_without_hanging(dirscry):
    if not os.path.exists("/dev/zero"):
        pytest.skip("no /dev here")
    r = dirscry.run(["null", "zero", "urandom", "--crc", "--sha2"], path=[pathlib.Path("/dev")], timeout=30)
    assert r.code == 0
    got = rows(r)
    assert sorted(got) == sorted(dirscry.path(pathlib.Path("/dev", n)) for n in ("null", "zero", "urandom"))
    for columns in got.values():
        assert columns == [PLACEHOLDER["--crc"], PLACEHOLDER["--sha2"]]


def _libcrypto_not_a_library(libs):
    (libs / "libcrypto.so.3").write_bytes(b"not a shared library\n")


def _libcrypto_lacking_the_digests(libs):
    # A real shared library that loads, but has no EVP functions: the maths
    # library (the one this test runs with; a link, so the loader sees the
    # copy the program already has).
    maps = pathlib.Path("/proc/self/maps").read_text().split()
    libm = next(p for p in maps if pathlib.Path(p).name.startswith("libm.so"))
    (libs / "libcrypto.so.3").symlink_to(libm)


@pytest.mark.parametrize("make_library", [_libcrypto_not_a_library, _libcrypto_lacking_the_digests])
def test_without_a_usable_libcrypto_each_digest_is_an_error_and_the_crc_stays(dirscry, tmp_path,
                                                                              make_library):
    # libcrypto is opened on the first digest; the loader finds this one first.
    if dirscry.is_windows:
        pytest.skip("Linux only: Windows digests come from CNG")
    bin_dir = dirscry_tree(tmp_path, {"a.bin": b"123456789", "b.bin": b"abc"})
    libs = tmp_path / "libs"
    libs.mkdir()
    make_library(libs)
    r = dirscry.run(["*.bin", *OPTIONS], path=[bin_dir], cwd=bin_dir, env={"LD_LIBRARY_PATH": str(libs)})
    assert r.code == 0
    got = rows(r)
    names = [dirscry.path(bin_dir / n) for n in ("a.bin", "b.bin")]
    for name, data in zip(names, (b"123456789", b"abc")):
        assert got[name] == [expected(data)["--crc"]] + [PLACEHOLDER[o] for o in OPTIONS[1:]]
    # Each ends with the loader's message, which names the library it loaded
    # ("...: file too short", "...libm.so.6: undefined symbol: EVP_MD_fetch").
    reason = r"/.+\.so[.0-9]*: .+"
    errors = error_list(r)
    assert errors[0] == "Errors: 6"
    assert len(errors) == 7
    for line, (n, (name, o)) in zip(errors[1:], enumerate(((name, o) for name in names for o in OPTIONS[1:]), 1)):
        head = re.escape(f'   {n}. [{CONTEXT[o]}] Cannot calculate the {CONTEXT[o]} hash of the file: "{name}" (')
        assert re.fullmatch(head + reason + r"\)", line), line

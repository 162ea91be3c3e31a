"""Digests of files whose reported size is not their length, read to the end
of their data as sha256sum reads them, and the system's reason at the end of
every digest error."""

from __future__ import annotations

import hashlib
import json
import os
import pathlib
import re
import zlib

import pytest

from search_fixtures import SEP, error_list
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)

OPTIONS = ("--crc", "--md5", "--sha1", "--sha2")
CONTEXT = {"--crc": "CRC32", "--md5": "MD5", "--sha1": "SHA-1", "--sha2": "SHA-2"}
WHAT = {"--crc": "cheksum", "--md5": "hash", "--sha1": "hash", "--sha2": "hash"}

# Kernel files that report a size other than their length (/proc: 0, /sys:
# a page) and whose content stays the same from one read to the next.
STABLE_KERNEL_FILES = ("/proc/version", "/proc/cmdline", "/sys/devices/system/cpu/online")


def digests(data: bytes) -> list[str]:
    return ["%08X" % zlib.crc32(data), hashlib.md5(data).hexdigest().upper(),
            hashlib.sha1(data).hexdigest().upper(), hashlib.sha256(data).hexdigest().upper()]


def listed_columns(dirscry, result, path: pathlib.Path) -> list[str]:
    """The columns before the path on the line of path."""
    spelt = dirscry.path(path)
    for line in result.lines:
        if line.endswith(SEP + spelt):
            return line[: -len(SEP + spelt)].split(SEP)
    raise AssertionError(f"{spelt} not listed in {result.lines}")


def hash_kernel_file(dirscry, path: pathlib.Path):
    return dirscry.run([path.name, f"--dir={dirscry.path(path.parent)}", *OPTIONS], timeout=60)


def test_kernel_files_are_read_to_the_end_of_their_data(dirscry):
    files = [pathlib.Path(p) for p in STABLE_KERNEL_FILES if os.access(p, os.R_OK)]
    if not files:
        pytest.skip("no /proc or /sys here")
    wrong = [p for p in files if p.stat().st_size != len(p.read_bytes())]
    assert wrong, "none of these files reports a wrong size here: the test would show nothing"
    for path in files:
        data = path.read_bytes()
        r = hash_kernel_file(dirscry, path)
        assert r.code == 0, r.text
        assert listed_columns(dirscry, r, path) == digests(data), path
        assert error_list(r) == [], path


def test_proc_cpuinfo_matches_hashlib(dirscry):
    # Its clock figures may change between reads: a listing counts when the
    # bytes read before and after it are the same.
    path = pathlib.Path("/proc/cpuinfo")
    if not path.exists():
        pytest.skip("no /proc/cpuinfo here")
    assert path.stat().st_size == 0
    for _ in range(5):
        before = path.read_bytes()
        r = hash_kernel_file(dirscry, path)
        if path.read_bytes() == before:
            assert r.code == 0, r.text
            assert listed_columns(dirscry, r, path) == digests(before)
            assert error_list(r) == []
            return
    pytest.skip("/proc/cpuinfo changed during every listing")


def test_a_kernel_file_that_would_wait_for_data_fails_at_once(dirscry):
    # The trace pipe reports 0 bytes and, with nothing traced, a read of it
    # waits for trace data (sha256sum waits forever). Under Wine the read is
    # Wine's own and waits too.
    if dirscry.is_windows:
        pytest.skip("Linux only: under Wine the read of a Linux kernel file is Wine's")
    tracing = pathlib.Path("/sys/kernel/tracing")
    pipe = tracing / "trace_pipe"
    if not os.access(pipe, os.R_OK):
        pytest.skip("no readable trace pipe here")
    if (tracing / "current_tracer").read_text().strip() != "nop" or (tracing / "set_event").read_text().strip():
        pytest.skip("something is being traced: the pipe has data")
    r = dirscry.run([pipe.name, f"--dir={tracing}", "--crc", "--sha2"], timeout=30)
    assert r.code == 0
    assert error_list(r) == expected_errors(str(pipe), "Resource temporarily unavailable", ("--crc", "--sha2"))


def expected_errors(bad: str, reason: str, options=OPTIONS) -> list[str]:
    return [f"Errors: {len(options)}"] + [
        f'   {n}. [{CONTEXT[o]}] Cannot calculate the {CONTEXT[o]} {WHAT[o]} of the file: "{bad}" ({reason})'
        for n, o in enumerate(options, 1)]


def _fifo(bin_dir, name):
    os.mkfifo(bin_dir / name)


def _link_to_device(bin_dir, name):
    os.symlink("/dev/zero", bin_dir / name)


def _dangling_link(bin_dir, name):
    os.symlink(bin_dir / "gone", bin_dir / name)


# What the listing says of each file that cannot be hashed: Linux's reason,
# and the one Wine's system gives (None: Wine does not list such a file).
REASONS = {
    "fifo": (_fifo, "Not a regular file", "Invalid parameter."),
    "link to an endless device": (_link_to_device, "Not a regular file", "Invalid parameter."),
    "dangling link": (_dangling_link, "No such file or directory", None),
}


@pytest.mark.parametrize("kind", list(REASONS))
def test_each_digest_error_ends_with_the_reason(dirscry, tmp_path, kind):
    make, linux_reason, wine_reason = REASONS[kind]
    reason = wine_reason if dirscry.is_windows else linux_reason
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    (bin_dir / "good.bin").write_bytes(b"abc")
    make(bin_dir, "bad.bin")
    r = dirscry.run(["*.bin", *OPTIONS], path=[bin_dir], cwd=bin_dir, timeout=30)
    assert r.code == 0, r.text
    bad = dirscry.path(bin_dir / "bad.bin")
    if reason is None:
        assert bad not in r.text
        pytest.skip("this system does not list the file")
    assert listed_columns(dirscry, r, bin_dir / "good.bin") == digests(b"abc")
    assert error_list(r) == expected_errors(bad, reason)


def test_a_file_without_read_permission_says_permission_denied(dirscry, shared_tmp):
    # Root reads every file: the program runs as an unprivileged user.
    bin_dir = shared_tmp / "bin"
    bin_dir.mkdir()
    os.chmod(bin_dir, 0o755)
    secret = bin_dir / "secret.bin"
    secret.write_bytes(b"secret")
    os.chmod(secret, 0)
    if os.geteuid() == 0:
        run = lambda args: run_as_nobody(dirscry, args, path=[bin_dir], cwd=bin_dir)  # noqa: E731
    else:
        run = lambda args: dirscry.run(args, path=[bin_dir], cwd=bin_dir)  # noqa: E731
    r = run(["secret.bin", *OPTIONS])
    assert r.code == 0, r.text
    assert error_list(r) == expected_errors(str(secret), "Permission denied")
    # The JSON error messages carry the same reason.
    objects = [json.loads(line) for line in run(["secret.bin", "--md5", "--sha2", "--json"]).out.splitlines()]
    (record,) = [o["data"] for o in objects if o["type"] == "file"]
    assert record["errors"] == [
        {"context": CONTEXT[o],
         "message": f'Cannot calculate the {CONTEXT[o]} hash of the file: "{secret}" (Permission denied)'}
        for o in ("--md5", "--sha2")]


def test_an_unusable_libcrypto_is_named_in_each_digest_error(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Linux only: Windows digests come from CNG")
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    (bin_dir / "a.bin").write_bytes(b"123456789")
    libs = tmp_path / "libs"
    libs.mkdir()
    (libs / "libcrypto.so.3").write_bytes(b"not a shared library\n")
    r = dirscry.run(["a.bin", *OPTIONS], path=[bin_dir], cwd=bin_dir, env={"LD_LIBRARY_PATH": str(libs)})
    assert r.code == 0
    assert listed_columns(dirscry, r, bin_dir / "a.bin")[0] == "CBF43926"
    errors = error_list(r)
    assert errors[0] == "Errors: 3"
    name = dirscry.path(bin_dir / "a.bin")
    for n, (line, o) in enumerate(zip(errors[1:], OPTIONS[1:]), 1):
        # The loader's own message, which names the library it tried.
        head = f'   {n}. [{CONTEXT[o]}] Cannot calculate the {CONTEXT[o]} hash of the file: "{name}" ('
        assert line.startswith(head) and line.endswith(")"), line
        assert re.fullmatch(re.escape(str(libs / "libcrypto.so.3")) + r": .+", line[len(head):-1]), line

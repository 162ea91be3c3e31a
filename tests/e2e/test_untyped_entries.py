"""Linux: a file system whose listings carry no entry types (ext4 made without
its filetype feature): every entry's kind is asked of the system, so files,
directories, links to either, dangling links and FIFOs are told apart as on
any other file system, in a plain search, a walk and a directory reached
twice."""

from __future__ import annotations

import os
import shutil
import subprocess

import pytest

from search_fixtures import listed


@pytest.fixture
def untyped(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Linux: entry types in directory listings")
    if os.geteuid() != 0 or shutil.which("mkfs.ext4") is None:
        pytest.skip("needs root and mkfs.ext4 to mount a file system image")
    image, mnt = tmp_path / "untyped.img", tmp_path / "mnt"
    with open(image, "wb") as f:
        f.truncate(16 << 20)
    mnt.mkdir()
    made = subprocess.run(["mkfs.ext4", "-q", "-F", "-O", "^filetype,^dir_index", str(image)],
                          capture_output=True)
    if made.returncode != 0:
        pytest.skip("mkfs.ext4 failed: " + made.stderr.decode(errors="replace"))
    if subprocess.run(["mount", "-o", "loop", str(image), str(mnt)],
                      capture_output=True).returncode != 0:
        pytest.skip("cannot mount a loop device here")
    try:
        b = mnt / "bin"
        (b / "sub" / "deeper").mkdir(parents=True)
        (b / "tool").write_text("a\n")
        os.chmod(b / "tool", 0o755)
        (b / "data.txt").write_text("b\n")
        (b / "sub" / "inner.txt").write_text("c\n")
        (b / "sub" / "deeper" / "deep.txt").write_text("d\n")
        os.symlink("tool", b / "tool-link")
        os.symlink("sub", b / "sublink")
        os.symlink("nowhere", b / "dangling")
        os.mkfifo(b / "fifo")
        os.symlink("bin", mnt / "binlink")
        yield mnt
    finally:
        subprocess.run(["umount", str(mnt)], capture_output=True)


def test_kinds_are_asked_for_when_the_listing_has_none(dirscry, untyped):
    files = ["dangling", "data.txt", "fifo", "tool", "tool-link"]

    def under(d, names):
        return [str(untyped / d / n) for n in names]

    path = [untyped / "bin", untyped / "binlink"]
    cases = [
        (["*"], under("bin", files) + under("binlink", files)),
        (["*", "-x"], under("bin", ["tool", "tool-link"]) + under("binlink", ["tool", "tool-link"])),
        (["sub*"], []),
        (["*.txt", "--depth=3"],
         under("bin", ["data.txt", "sub/inner.txt", "sub/deeper/deep.txt", "sublink/inner.txt",
                       "sublink/deeper/deep.txt"])
         + under("binlink", ["data.txt", "sub/inner.txt", "sub/deeper/deep.txt",
                             "sublink/inner.txt", "sublink/deeper/deep.txt"])),
    ]
    for args, expected in cases:
        r = dirscry.run(args, path=path)
        assert listed(r) == expected, args
    assert dirscry.run(["fifo", "-q"], path=path).code == 0
    assert dirscry.run(["sub", "-q"], path=path).code == 2

"""Windows: every file-status call gets the same "\\\\?\\" long form as the
directory listing, and the program declares itself long-path aware, so deep
files and files named like devices are listed with their size and times."""

from __future__ import annotations

import hashlib
import os
import pathlib
import re
import subprocess

import pytest

from search_fixtures import SEP, error_list, file_lines, put, summary


def test_a_file_deeper_than_260_characters(dirscry, tmp_path):
    deep = tmp_path
    for i in range(12):
        deep = deep / (f"level{i:02}-" + "x" * 24)
    put(deep / "tool.exe", 1234)
    assert len(dirscry.path(deep / "tool.exe")) > 300
    r = dirscry.run(["tool.exe", "-s", "-dw", "-a"], path=[deep])
    assert r.code == 0
    [line] = file_lines(r)
    size, written, attrs, name = line.split(SEP)
    assert (size, name) == ("1 234", dirscry.path(deep / "tool.exe"))
    assert not written.startswith("xxxx")
    assert error_list(r) == []


def test_windows_a_file_named_like_a_device(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("device names are Windows's")
    put(tmp_path / "bin" / "aux.txt", 7)
    r = dirscry.run(["aux.*", "-s", "-dw"], path=[tmp_path / "bin"])
    assert r.code == 0
    [line] = file_lines(r)
    assert line.split(SEP)[0] == "7"
    assert error_list(r) == []


def test_windows_manifest_declares_long_path_awareness(dirscry):
    if not dirscry.is_windows:
        pytest.skip("a Windows manifest")
    data = dirscry.exe.read_bytes()
    manifest = re.search(rb"<assembly .*?</assembly>", data, re.S)
    assert manifest is not None
    assert re.search(rb"<ws2:longPathAware>\s*true\s*</ws2:longPathAware>", manifest.group(0))


def _deep_tree(root, levels: int) -> list[tuple[str, bytes]]:
    """Directories of 200-byte names, a file at every level, made with
    dir_fd calls: the deepest paths are longer than the system takes in one
    piece (4,096 bytes). Gives each file's host path and contents."""
    files = []
    fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
    path = str(root)
    try:
        for i in range(levels):
            name = f"d{i:02}" + "x" * 197
            os.mkdir(name, dir_fd=fd)
            nxt = os.open(name, os.O_RDONLY | os.O_DIRECTORY, dir_fd=fd)
            os.close(fd)
            fd = nxt
            path += "/" + name
            data = f"level {i}\n".encode() * (i + 1)
            out = os.open(f"f{i:02}.txt", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
            os.write(out, data)
            os.close(out)
            files.append((path + f"/f{i:02}.txt", data))
    finally:
        os.close(fd)
    return files


def test_every_file_of_a_tree_deeper_than_4096_bytes(dirscry, tmp_path):
    root = tmp_path / "deep"
    root.mkdir()
    try:
        # Wine hands the host each file's whole path, so under Wine the tree
        # stops short of the host's 4,096 bytes (still far past Windows's
        # 260 characters); natively it goes past 6,000.
        levels = (4000 - len(str(root))) // 201 if dirscry.is_windows else 30
        files = _deep_tree(root, levels)
        assert max(len(p) for p, _ in files) > (3000 if dirscry.is_windows else 6000)
        # os.fwalk, as os.walk would, but through directory descriptors, which
        # reach the bottom (os.walk stops at the system's path limit too).
        walked = sorted(dirpath + "/" + name for dirpath, _, names, _ in os.fwalk(root)
                        for name in names)
        assert walked == sorted(p for p, _ in files)
        r = dirscry.run(["*.txt", f"--dir={dirscry.path(root)}", "--depth=64", "--sha2", "-u"],
                        timeout=120)
        assert r.code == 0
        assert error_list(r) == []
        expected = {dirscry.path(pathlib.Path(p)): hashlib.sha256(data).hexdigest().upper()
                    for p, data in files}
        got = {}
        for line in file_lines(r):
            digest, name = line.split(SEP)
            got[name] = digest
        assert got == expected
        assert summary(r)[0] == f"Files: {len(files)}"
    finally:
        subprocess.run(["rm", "-rf", str(root)], check=True)

"""Windows: every file-status call gets the same "\\\\?\\" long form as the
directory listing, and the program declares itself long-path aware, so deep
files and files named like devices are listed with their size and times."""

from __future__ import annotations

import re

import pytest

from search_fixtures import SEP, error_list, file_lines, put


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

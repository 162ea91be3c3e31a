"""Which directories a search goes through: PATH pieces, their duplicates, the
current directory with -c, and PATH entries that cannot be listed."""

from __future__ import annotations

import os
import pathlib
import shutil
import subprocess

import pytest

from search_fixtures import listed, put, summary


def realdir(p: pathlib.Path) -> pathlib.Path:
    # getcwd() reports the resolved directory; spell fixtures the same way.
    return pathlib.Path(os.path.realpath(p))


def test_path_directories_differing_in_case_are_one_unless_case_sensitive(dirscry, tmp_path):
    """On Windows; on Linux, where names are case-sensitive, they are two
    directories whatever -cs says."""
    root = realdir(tmp_path)
    put(root / "A" / "x.txt")
    put(root / "a" / "y.txt")
    put(root / "B" / "z.txt")
    # "a" with its delimiter already written: still the same entry as "A".
    path = [root / "A", dirscry.path_dir(root / "a"), root / "B"]
    found = {
        "default": listed(dirscry.run(["*.txt"], path=path)),
        "-cs=1": listed(dirscry.run(["*.txt", "-cs=1"], path=path)),
    }
    all_three = [dirscry.path(root / "A" / "x.txt"), dirscry.path(root / "a" / "y.txt"),
                 dirscry.path(root / "B" / "z.txt")]
    assert found == {
        "default": ([dirscry.path(root / "A" / "x.txt"), dirscry.path(root / "B" / "z.txt")]
                    if dirscry.is_windows else all_three),
        "-cs=1": all_three,
    }


def test_spellings_of_one_directory_are_searched_once_in_the_first_spelling(dirscry, tmp_path):
    root = realdir(tmp_path)
    put(root / "bin" / "tool")
    put(root / "lib" / "other")
    s = dirscry.dirsep
    first = dirscry.path(root) + s + s + "bin"
    path = [first, dirscry.path(root / "bin") + s, dirscry.path(root) + s + "." + s + "bin",
            dirscry.path(root / "lib") + s + ".." + s + "bin" + s + s]
    r = dirscry.run(["tool"], path=path)
    # Windows lists a full path through its long form, which the system
    # normalises first: the directory shows as the system names it.
    shown = dirscry.path(root / "bin") if dirscry.is_windows else first
    assert listed(r) == [shown + s + "tool"]


def test_current_directory_comes_first_and_is_searched_once(dirscry, tmp_path):
    root = realdir(tmp_path)
    put(root / "here" / "h.txt")
    put(root / "there" / "t.txt")
    here, there = root / "here", root / "there"
    h, t = dirscry.path(here / "h.txt"), dirscry.path(there / "t.txt")

    assert listed(dirscry.run(["*.txt"], path=[there], cwd=here)) == [t]
    assert listed(dirscry.run(["*.txt", "-c"], path=[there], cwd=here)) == [h, t]
    # PATH names the current directory too: the first-two limit still reaches
    # "there", so "here" was not searched a second time in between.
    assert listed(dirscry.run(["*.txt", "-c", "-lm=2"], path=[here, there], cwd=here)) == [h, t]
    # Without -c the same PATH gives the same two files in PATH order.
    assert listed(dirscry.run(["*.txt"], path=[there, here], cwd=here)) == [t, h]


@pytest.mark.parametrize("path", [None, [], ["", ""]], ids=["unset", "empty", "empty-pieces"])
def test_no_directory_to_search(dirscry, tmp_path, path):
    put(tmp_path / "f.txt")
    r = dirscry.run(["*", "-u"], path=path, cwd=tmp_path)
    assert r.code == 2
    assert r.err_lines == ["No files found."]
    assert summary(r)[:2] == ["Files: 0", "Total size: 0 bytes  [ 0 bytes]"]
    # -c still searches the current directory.
    r = dirscry.run(["*", "-c"], path=path, cwd=realdir(tmp_path))
    assert (r.code, r.lines) == (0, [dirscry.path(realdir(tmp_path) / "f.txt")])


def test_path_entries_that_cannot_be_listed_add_nothing_and_say_nothing(dirscry, tmp_path):
    good = tmp_path / "good"
    put(good / "tool.txt")
    a_file = put(tmp_path / "plain.txt")
    (tmp_path / "loop1").symlink_to(tmp_path / "loop2")
    (tmp_path / "loop2").symlink_to(tmp_path / "loop1")
    (tmp_path / "dangling").symlink_to(tmp_path / "nowhere")
    path = [tmp_path / "missing", a_file, tmp_path / "loop1", "", tmp_path / "dangling",
            good, "  "]
    r = dirscry.run(["*.txt", "-u"], path=path)
    assert r.code == 0
    assert r.lines[0] == dirscry.path(good / "tool.txt")
    assert r.lines[1:3] == ["Files: 1", "Total size: 0 bytes  [ 0 bytes]"]
    assert len(r.lines) == 4  # no message after the elapsed time


def test_unreadable_path_directory_adds_nothing(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Wine runs as the file owner; there is no directory it cannot read")
    locked = tmp_path / "locked"
    put(locked / "secret.txt")
    good = tmp_path / "good"
    put(good / "open.txt")
    locked.chmod(0)
    try:
        command = [os.fspath(dirscry.exe), "*.txt"]
        if os.geteuid() == 0:
            # Root reads every directory; a new user namespace maps us to an
            # unprivileged user for whom the directory is closed.
            unshare = shutil.which("unshare")
            if unshare is None:
                pytest.skip("running as root without unshare: every directory is readable")
            command = [unshare, "--user", *command]
        done = subprocess.run(command, env={"PATH": f"{locked}:{good}", "LANG": "C.UTF-8"},
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    finally:
        locked.chmod(0o755)
    if command[0] != os.fspath(dirscry.exe) and b"unshare failed" in done.stderr:
        pytest.skip("running as root where user namespaces are not allowed (a chroot, a container)")
    assert done.returncode == 0
    assert done.stdout.decode() == f"{good}/open.txt\n"
    assert done.stderr == b""


def test_path_entry_written_with_forward_slashes(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("'/' is the only separator on Linux")
    put(tmp_path / "bin" / "tool.exe")
    spelled = dirscry.path(tmp_path / "bin").replace("\\", "/")
    for entry in (spelled, spelled + "/"):
        r = dirscry.run(["tool.exe"], path=[entry])
        assert r.code == 0, entry
        assert [p.replace("/", "\\") for p in r.lines] == [dirscry.path(tmp_path / "bin" / "tool.exe")]


def test_invalid_mask_stops_the_run_before_any_listing(dirscry, tmp_path):
    put(tmp_path / "bin" / "a.exe")
    put(tmp_path / "bin" / "b.txt")
    message = 'EConvertError: The char set in mask "[a-" is not valid!'
    r = dirscry.run(["*.exe", "[a-", "-u"], path=[tmp_path / "bin"])
    assert (r.code, r.lines, r.err_lines) == (2, [], [message])
    # An empty directory still lists "." and "..", so the mask is tested.
    (tmp_path / "empty").mkdir()
    r = dirscry.run(["[]"], path=[tmp_path / "empty"])
    assert (r.code, r.lines, r.err_lines) == (2, [], ['EConvertError: The char set in mask "[]" is not valid!'])
    # Nothing to search: the mask is never tested.
    r = dirscry.run(["[]"], path=[tmp_path / "missing"])
    assert (r.code, r.lines, r.err_lines) == (2, [], ["No files found."])


def test_windows_a_quoted_piece_loses_its_quotes(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("Linux keeps quotes as part of a name")
    root = realdir(tmp_path)
    put(root / "semi;colon" / "tool.txt")
    put(root / "plain" / "tool.txt")
    value = f'"{dirscry.path(root / "semi;colon")}";"{dirscry.path(root / "plain")}"'
    r = dirscry.run(["tool.txt"], path=value)
    assert listed(r) == [dirscry.path(root / "semi;colon" / "tool.txt"),
                         dirscry.path(root / "plain" / "tool.txt")]

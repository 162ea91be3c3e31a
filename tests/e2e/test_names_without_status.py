"""A name-only listing needs no file's status: in a directory the user may
list but not search, where every status call fails, the names still come
out as from any directory, streamed or collected, with no error; a
subdirectory is known from the listing and stays out, a link is still looked
at (it could lead to a directory)."""

from __future__ import annotations

import os

import pytest

from search_fixtures import error_list, file_lines, put, summary
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)


@pytest.mark.parametrize("args", [["*"], ["*", "-sb=name"], ["*", "-n"], ["t*", "o*", "l*"]])
def test_names_list_where_no_status_can_be_read(dirscry, shared_tmp, args):
    d = shared_tmp / "bin"
    put(d / "tool", 3)
    put(d / "other", 3)
    (d / "sub").mkdir()
    os.symlink("tool", d / "lnk")
    os.chmod(d, 0o744)  # others may read the names, not reach the files
    r = run_as_nobody(dirscry, args, path=[d], cwd=shared_tmp)
    assert r.code == 0
    names = [str(d / n) for n in ("lnk", "other", "tool")]
    if "-n" in args:
        names = [f"{i:>3}. | {n}" for i, n in enumerate(names, 1)]
    elif args[0] == "t*":
        names = [names[2], names[1], names[0]]  # mask by mask
    assert file_lines(r) == names
    assert error_list(r) == [] and r.err == b""


def test_nul_names_and_the_summary(dirscry, shared_tmp):
    d = shared_tmp / "bin"
    put(d / "tool", 3)
    os.chmod(d, 0o744)
    r = run_as_nobody(dirscry, ["*", "-0"], path=[d], cwd=shared_tmp)
    assert (r.code, r.out, r.err) == (0, f"{d / 'tool'}\0".encode(), b"")
    # The total counts only sizes it could read: none here.
    r = run_as_nobody(dirscry, ["*", "-u"], path=[d], cwd=shared_tmp)
    assert file_lines(r) == [str(d / "tool")]
    assert summary(r)[:2] == ["Files: 1", "Total size: 0 bytes  [ 0 bytes]"]
    assert error_list(r) == []

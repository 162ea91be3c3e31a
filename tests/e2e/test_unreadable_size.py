"""A found file whose size cannot be read shows "-" and its size error, as a
dangling link does, instead of "0 B" with no error: in a directory the user
may list but not search."""

from __future__ import annotations

import os

from search_fixtures import error_list, file_lines, put
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)


def test_a_directory_listed_but_not_searchable(dirscry, shared_tmp):
    d = shared_tmp / "bin"
    put(d / "tool", 3)
    put(d / "other", 3)
    os.chmod(d, 0o744)  # others may read the names, not reach the files
    r = run_as_nobody(dirscry, ["tool", "-S", "-s"], path=[d], cwd=shared_tmp)
    assert r.code == 0
    assert file_lines(r) == [f"- |          - | {d / 'tool'}"]
    assert error_list(r) == ["Errors: 1",
                             f'   1. [FileSize] Cannot read size of the file: "{d / "tool"}"']

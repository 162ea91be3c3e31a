"""-q/--quiet: the exit code alone answers, nothing reaches standard output,
and the search ends at the first file found."""

from __future__ import annotations

import os
import pathlib

import pytest

from search_fixtures import put

LONG_AGO = 946684800  # 2000-01-01: any read of a directory moves its access time on


def realdir(p: pathlib.Path) -> pathlib.Path:
    return pathlib.Path(os.path.realpath(p))


@pytest.fixture
def dirs(tmp_path):
    root = realdir(tmp_path)
    put(root / "first" / "tool.txt")
    put(root / "second" / "tool.txt")
    put(root / "second" / "other.txt")
    put(root / "tree" / "sub" / "deep" / "leaf.txt")
    return root


def test_exit_code_alone_answers(dirscry, dirs):
    path = [dirs / "first", dirs / "second"]
    tree = f"--dir={dirscry.path(dirs / 'tree')}"
    cases = {
        "found": (["tool.txt", "-q"], 0),
        "long form": (["tool.txt", "--quiet"], 0),
        "found in a later directory": (["other.txt", "-q"], 0),
        "not found": (["none.txt", "-q"], 2),
        "every column, digests, summary": (["*", "-q", "-of=f", "--crc", "--sha2", "-u"], 0),
        "not found, with summary": (["none.txt", "-q", "-u"], 2),
        "below the depth": (["leaf.txt", "-q", tree, "--depth=1"], 2),
        "within the depth": (["leaf.txt", "-q", tree, "--depth=2"], 0),
        "variable unset": (["tool.txt", "-q", "--var=DIRSCRY_UNSET"], 2),
        "list dirs": (["-ld", "-q"], 0),
    }
    got = {}
    for name, (args, _) in cases.items():
        r = dirscry.run(args, path=path)
        got[name] = (r.code, r.out)
    assert got == {name: (code, b"") for name, (_, code) in cases.items()}


def test_command_line_errors_still_print_their_message(dirscry, dirs):
    # On standard error, as every message of a quiet run; the usage and the
    # hint follow the message there too.
    path = [dirs / "first"]
    cases = {
        "bad value": (["-q", "--depth=x", "tool.txt"],
                      ['Invalid value for "--depth" option: x',
                       "Expected: a whole number from 0 to 65535"]),
        "no mask": (["-q"], ["You must provide at least one file name/mask."]),
        "a value for -q": (["-q=1", "tool.txt"],
                           ["q - Option does not accept value  (Position: 1)"]),
        "invalid mask": (["[bad", "-q"], ['EConvertError: The char set in mask "[bad" is not valid!']),
    }
    got = {}
    for name, (args, message) in cases.items():
        r = dirscry.run(args, path=path)
        got[name] = (r.code, r.out, r.err_lines[:len(message)])
    assert got == {name: (2, b"", message) for name, (_, message) in cases.items()}
    r = dirscry.run(["-q", "--depth=x", "tool.txt"], path=path)
    assert r.err_lines[-1] == f"Try {dirscry.exe_name} --help for more info."


def test_a_hint_goes_to_standard_error(dirscry, dirs):
    r = dirscry.run(["tool.txt", "-q", "-sd=d"], path=[dirs / "first"])
    assert (r.code, r.out) == (0, b"")
    assert r.err_lines == ['Hint: Option "-sd" will not be used. Not specified column to sort '
                            'in the "-sb" option.']


def test_the_first_file_found_ends_the_search(dirscry, dirs):
    # Without -q the invalid second mask is reached and ends the run; with -q
    # the first mask's hit in the first directory ends the search before.
    args = ["tool.txt", "[bad"]
    path = [dirs / "first", dirs / "second"]
    assert dirscry.run(args, path=path).code == 2
    r = dirscry.run(args + ["-q"], path=path)
    assert (r.code, r.out) == (0, b"")


def read_since_long_ago(directory: pathlib.Path) -> bool:
    return os.stat(directory).st_atime > LONG_AGO


@pytest.mark.parametrize("first,depth", [("first", "0"), ("first", "9"), ("tree", "9")])
def test_no_further_directory_is_read_after_a_hit(dirscry, dirs, first, depth):
    # A directory's access time moves on when it is listed (also under
    # relatime, since it is older than the directory's last change).
    put(dirs / "tree" / "sub" / "tool.txt")
    put(dirs / "tree" / "sub2" / "x" / "y.txt")
    untouched = [dirs / "second", dirs / "tree" / "sub2", dirs / "tree" / "sub" / "deep"]
    if first == "first":
        untouched.append(dirs / "tree")

    def age():
        for d in untouched:
            os.utime(d, (LONG_AGO, LONG_AGO))

    path = [dirs / first, dirs / "second", dirs / "tree"]
    args = ["tool.txt", f"--depth={depth}"]
    age()
    r = dirscry.run(args, path=path)
    assert r.code == 0
    if not read_since_long_ago(dirs / "second"):
        pytest.skip("this file system does not record when a directory was read")
    age()
    r = dirscry.run(args + ["-q"], path=path)
    assert (r.code, r.out) == (0, b"")
    assert [d.name for d in untouched if read_since_long_ago(d)] == []

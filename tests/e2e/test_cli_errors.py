"""Command-line errors: each message, then the usage and the hint, exit code 2,
all on standard error (standard output stays empty for the next program of a
pipe); colours on a terminal and none elsewhere; exceptions that escape the
run."""

import pytest

from search_fixtures import DEFAULT, console_output, fg_bg, line_runs


def usage_and_hint(dirscry):
    exe = dirscry.exe_name
    signs = '"-" or "/" sign' if dirscry.is_windows else '"-" sign'
    return [
        "",
        f"Usage: {exe} FILES [-c] [-n] [-s] [-S] [-dc] [-dw] [-da] [-a] [-vi] [-u] [-of=s|l|f] [-l] "
        "[-cs=1|0] [-sd=a|d] [-sb=[name|size|dw|dc|da]] [-hus=STR] [-hus2=STR] [-husc=[1|0]] "
        "[-he] [-hd] [-hb] [-hc] [-hp] [-hn] [-lm=n|X|fX|lX] [--crc] [--md5] [--sha1] [--sha2] "
        "[-ld] [-err=[1|0]] [-h] [-hh] [-V] [-vs] [--home] [-j=N] [--generate=KIND] [--color=WHEN] "
        "[--json] [-0] [--sums=FORM] [--check=FILE] [--var=NAME] [--dir=DIR] [--depth=N] [-q] [-x] "
        "[--conflicts] [--path-check] [--explain]",
        "",
        "Mandatory arguments to long options are mandatory for short options too.",
        "Options are case-sensitive. Options in square brackets are optional.",
        f"All parameters that do not start with the {signs} are treated as file names/masks.",
        "Options and input files can be placed in any order, but -- (double dash)",
        "indicates the end of parsing options and all subsequent parameters are treated as file names/masks.",
        "",
        f"Try {exe} --help for more info.",
    ]


NON_NEGATIVE = "The number of files must be non-negative integer."
EXPECTED_01 = "Expected: 1 or 0"
DEPTH_RANGE = "Expected: a whole number from 0 to 65535"
VAR_NAME = "Expected: the name of an environment variable"

ERRORS = [
    (["-y", "-lm"], ["y - Unregistered option  (Position: 1)",
                     "lm - Option requires value  (Position: 2)"]),
    (["a", "--nope", "-n=1"], ["nope - Unregistered option  (Position: 2)",
                               "n - Option does not accept value  (Position: 3)"]),
    (["--h", "a"], ["h - Unregistered option  (Position: 1)"]),
    (["-of=x", "a"], ["Invalid value for output format: x", "Valid values: s, Simple, l, Long, f, Full"]),
    (["-lm=-1", "a"], ['Invalid value for "--limit" option: -1', NON_NEGATIVE]),
    (["-lm", "l0", "a"], ['Invalid value for "--limit" option: l0', NON_NEGATIVE]),
    (["-lm=f99999999999", "a"], ['Invalid value for "--limit" option: f99999999999',
                                 "Invalid or too large number: 99999999999"]),
    (["--limit=abc", "a"], ['Invalid value for "--limit" option: abc']),
    (["-cs=yes", "a"], ['Invalid value for option "-cs": yes', EXPECTED_01]),
    (["-err=2", "a"], ['Invalid value for option "-err": 2', EXPECTED_01]),
    (["-sb=xyz", "a"], ['Invalid value for "-sb" option: xyz',
                        'Available values: "name", "size", "dc", "dw", "da".']),
    (["-sd=up", "a"], ['Invalid value for "-sd" option: up',
                       'Expected: "a" or "ascending" or "d" or "descending".']),
    (["-husc=2", "a"], ['Invalid value for option "-husc": 2', EXPECTED_01]),
    (["-he=x", "a"], ['Invalid value for option "-he": x', EXPECTED_01]),
    (["-hd=x", "a"], ['Invalid value for option "-hd": x', EXPECTED_01]),
    (["-hb=x", "a"], ['Invalid value for option "-hb": x', EXPECTED_01]),
    (["-hc=x", "a"], ['Invalid value for option "-hc": x', EXPECTED_01]),
    (["-hp=x", "a"], ['Invalid value for option "-hp": x', EXPECTED_01]),
    # The first error ends processing: later values are not examined.
    (["-he=x", "-hp=y", "-sd=z", "a"], ['Invalid value for "-sd" option: z',
                                        'Expected: "a" or "ascending" or "d" or "descending".']),
    (["--depth=-1", "a"], ['Invalid value for "--depth" option: -1', DEPTH_RANGE]),
    (["--depth=70000", "a"], ['Invalid value for "--depth" option: 70000', DEPTH_RANGE]),
    (["--depth=65536", "a"], ['Invalid value for "--depth" option: 65536', DEPTH_RANGE]),
    (["--depth=two", "a"], ['Invalid value for "--depth" option: two', DEPTH_RANGE]),
    (["--var=", "a"], ['Invalid value for "--var" option: ', VAR_NAME]),
    (["--var=A=B", "a"], ['Invalid value for "--var" option: A=B', VAR_NAME]),
    (["--dir=", "a"], ['Invalid value for "--dir" option: ', "Expected: the name of a directory"]),
    (["a", "--var"], ["var - Option requires value  (Position: 2)"]),
    (["-n", "-u", "-S"], ["You must provide at least one file name/mask."]),
    (["--"], ["You must provide at least one file name/mask."]),
    # A name is matched against one directory entry: a separator never matches.
    (["tool", "bin/tool"], ["A file name/mask cannot hold a directory separator: bin/tool",
                            "Give the name alone; the directories come from PATH."]),
    (["--", "./*.sh"], ["A file name/mask cannot hold a directory separator: ./*.sh",
                        "Give the name alone; the directories come from PATH."]),
]


@pytest.mark.parametrize("args,message", ERRORS, ids=[" ".join(a) for a, _ in ERRORS])
def test_error_message_usage_and_hint(dirscry, tmp_path, args, message):
    r = dirscry.run(args, cwd=tmp_path)
    assert r.code == 2
    assert r.err_lines == message + usage_and_hint(dirscry)
    assert r.out == b""
    assert b"\x1b" not in r.err


def test_error_colours_on_a_terminal(dirscry, tmp_path):
    # Standard error on the terminal, standard output into a pipe.
    r = dirscry.run_tty(["-of=x", "a"], cwd=tmp_path, tty="err")
    assert (r.code, r.out) == (2, b"")
    text = r.err.decode()
    assert text.startswith("\x1b[97;41mInvalid value for output format: x\x1b[0m\n"
                           "\x1b[97;41mValid values: s, Simple, l, Long, f, Full\x1b[0m\n"
                           "\nUsage: dirscry FILES ")
    assert "\nOptions are \x1b[96;49mcase-sensitive\x1b[0m. Options in square brackets are optional.\n" in text
    assert text.endswith("\n\nTry \x1b[93;49mdirscry --help\x1b[0m for more info.\n")


def test_error_colours_on_a_console(dirscry, tmp_path):
    # Both streams on one console (a pseudo-terminal natively, a Wine console on Windows).
    r = dirscry.run_console(["-of=x", "a"], cwd=tmp_path)
    assert r.code == 2
    # In colours as written, on both targets (a Wine console spells them its own way).
    lines = line_runs(console_output(dirscry, r.out))
    error, cyan, yellow = fg_bg(15, 4), fg_bg(11), fg_bg(14)
    exe = dirscry.exe_name.encode()
    assert lines[:2] == [[(error, b"Invalid value for output format: x")],
                         [(error, b"Valid values: s, Simple, l, Long, f, Full")]]
    assert lines[2] == [] and lines[3][0] == (DEFAULT, lines[3][0][1])
    assert lines[3][0][1].startswith(b"Usage: " + exe + b" FILES ")
    assert [(DEFAULT, b"Options are "), (cyan, b"case-sensitive"),
            (DEFAULT, b". Options in square brackets are optional.")] in lines
    assert lines[-2:] == [[], [(DEFAULT, b"Try "), (yellow, exe + b" --help"),
                               (DEFAULT, b" for more info.")]]


def test_a_direction_without_a_column_is_only_a_hint(dirscry, tmp_path):
    hint = 'Hint: Option "-sd" will not be used. Not specified column to sort in the "-sb" option.'
    r = dirscry.run(["-ld", "-sd=d"], path=["b", "a"], cwd=tmp_path)
    assert (r.code, r.lines, r.err_lines) == (0, ["b", "a"], [hint])
    if not dirscry.is_windows:
        # Both streams on one terminal: the hint in its colours, before the listing.
        r = dirscry.run_tty(["-ld", "-sd=d"], path=["b"], cwd=tmp_path, tty="both")
        assert (r.code, r.out) == (0, f"\x1b[97;42m{hint}\x1b[0m\nb\n".encode())


def test_an_invalid_mask_is_a_command_line_error(dirscry, tmp_path):
    tree = dirscry.make_tree(tmp_path, {"bin/a.txt": "x"})
    r = dirscry.run(["[z", "a*"], path=[tree / "bin"], cwd=tree)
    assert r.err_lines == ['EConvertError: The char set in mask "[z" is not valid!']
    assert (r.code, r.out) == (2, b"")


def test_bytes_that_are_not_utf8_pass_through(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("a Windows command line is UTF-16 text")
    r = dirscry.run([b"-of=\xff\xfe"], cwd=tmp_path)
    assert r.code == 2
    assert r.err.startswith(b"Invalid value for output format: \xff\xfe\n")


def test_quoted_values_and_masks_lose_their_quotes(dirscry, tmp_path):
    tree = dirscry.make_tree(tmp_path, {"bin/long file name.txt": "x", "bin/other.txt": "y"})
    found = dirscry.path(tree / "bin" / "long file name.txt")
    # As typed on Windows; on Linux the shell has removed the quotes already.
    r = dirscry.run(["long file name*"], path=[tree / "bin"], cwd=tree)
    assert r.code == 0
    assert found in r.text
    assert "other.txt" not in r.text
    if not dirscry.is_windows:
        # Quotes that reach the program (a user quoting twice) are removed as well.
        r = dirscry.run(['"long file name*"'], path=[tree / "bin"], cwd=tree)
        assert r.code == 0
        assert found in r.text


def test_slash_arguments_by_target(dirscry, tmp_path):
    """On Linux "/" begins a path, so "/h" is a name with a separator in it (an
    error) and never the help; on Windows it is the help option, and a
    backslash is a separator too."""
    if dirscry.is_windows:
        assert dirscry.run(["/h"], cwd=tmp_path).out == dirscry.run(["-h"], cwd=tmp_path).out
        r = dirscry.run(["bin\\tool"], cwd=tmp_path)
        assert r.code == 2
        assert r.err_lines[0] == "A file name/mask cannot hold a directory separator: bin\\tool"
    else:
        for arg in ("/h", "/usr/bin/ls"):
            r = dirscry.run([arg, "-n"], cwd=tmp_path)
            assert r.code == 2
            assert r.err_lines == [f"A file name/mask cannot hold a directory separator: {arg}",
                               "Give the name alone; the directories come from PATH."] + usage_and_hint(dirscry)


def test_non_ascii_arguments_arrive_intact(dirscry, tmp_path):
    r = dirscry.run(["-of=größer", "a"], cwd=tmp_path)
    assert r.code == 2
    assert r.err_lines[0] == "Invalid value for output format: größer"

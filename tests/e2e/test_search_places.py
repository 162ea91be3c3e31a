"""Where a search looks instead of PATH: the directories of another variable
(--var) and directories named on the command line (--dir)."""

from __future__ import annotations

import os
import pathlib

import pytest

from search_fixtures import listed, put


def realdir(p: pathlib.Path) -> pathlib.Path:
    # getcwd() reports the resolved directory; spell fixtures the same way.
    return pathlib.Path(os.path.realpath(p))


@pytest.fixture
def three_dirs(tmp_path):
    """Directories a, b and c with one .txt file each, and "onpath" with one
    that only PATH leads to."""
    root = realdir(tmp_path)
    for name in ("a", "b", "c", "onpath"):
        put(root / name / f"{name}.txt")
    return root


def found_in(dirscry, root, *names):
    return [dirscry.path(root / n / f"{n}.txt") for n in names]


def test_var_searches_the_variables_directories_instead_of_path(dirscry, three_dirs):
    root = three_dirs
    var = dirscry.sep.join(["", dirscry.path(root / "c"), "  ", dirscry.path(root / "a"), "",
                            dirscry.path_dir(root / "c")])
    path = [root / "onpath"]
    cases = {
        # Empty and blank pieces are skipped, the repeated c (with its
        # delimiter already written) is searched once, PATH not at all.
        "custom": (["*.txt", "--var=DIRSCRY_DIRS"], {"DIRSCRY_DIRS": var},
                   (0, found_in(dirscry, root, "c", "a"))),
        "path by name": (["*.txt", "--var=PATH"], {}, (0, found_in(dirscry, root, "onpath"))),
        "unset": (["*.txt", "--var=DIRSCRY_UNSET"], {}, (2, [])),
        "empty": (["*.txt", "--var=DIRSCRY_EMPTY"], {"DIRSCRY_EMPTY": ""}, (2, [])),
        "only separators": (["*.txt", "--var=DIRSCRY_SEPS"], {"DIRSCRY_SEPS": dirscry.sep * 3},
                            (2, [])),
    }
    got = {}
    for name, (args, env, _) in cases.items():
        r = dirscry.run(args, path=path, env=env, cwd=root)
        got[name] = (r.code, listed(r))
    assert got == {name: expected for name, (_, _, expected) in cases.items()}


def test_var_with_the_current_directory_and_a_first_n_limit(dirscry, three_dirs):
    root = three_dirs
    env = {"DIRSCRY_DIRS": dirscry.sep.join([dirscry.path(root / "a"), dirscry.path(root / "b")])}
    r = dirscry.run(["*.txt", "--var=DIRSCRY_DIRS", "-c", "-lm=2"], env=env, cwd=root / "c")
    assert (r.code, listed(r)) == (0, found_in(dirscry, root, "c", "a"))
    # Unset, -c still searches the current directory, as with an empty PATH.
    r = dirscry.run(["*.txt", "--var=DIRSCRY_UNSET", "-c"], cwd=root / "b")
    assert (r.code, listed(r)) == (0, found_in(dirscry, root, "b"))


def test_var_name_letter_case(dirscry, three_dirs):
    env = {"DIRSCRY_DIRS": dirscry.path(three_dirs / "a")}
    r = dirscry.run(["*.txt", "--var=dirscry_dirs"], env=env, cwd=three_dirs)
    if dirscry.is_windows:
        # Windows finds environment variables without regard to case.
        assert (r.code, listed(r)) == (0, found_in(dirscry, three_dirs, "a"))
    else:
        assert (r.code, r.lines, r.err_lines) == (2, [], ["No files found."])


def test_list_dirs_shows_the_variable_or_the_given_directories(dirscry, three_dirs):
    root = three_dirs
    a, b = dirscry.path(root / "a"), dirscry.path(root / "b")
    env = {"DIRSCRY_DIRS": dirscry.sep.join([b, "", a, b])}
    r = dirscry.run(["-ld", "--var=DIRSCRY_DIRS", "-n"], path=[root / "onpath"], env=env)
    # As -ld shows PATH: as it stands, the empty piece and the repeat included.
    assert (r.code, r.lines) == (0, [f" 1.  {b}", " 2.  ", f" 3.  {a}", f" 4.  {b}"])
    r = dirscry.run(["-ld", "--var=DIRSCRY_DIRS", "-sb"], path=[root / "onpath"], env=env)
    assert (r.code, r.lines) == (0, ["", a, b, b])
    # --dir: the directories as they will be searched, made absolute, in order.
    r = dirscry.run(["-ld", "--dir=b", f"--dir={a}"], path=[root / "onpath"], cwd=root)
    assert (r.code, r.lines) == (0, [b, a])


def test_dir_searches_the_given_directories_in_order_each_once(dirscry, three_dirs):
    root = three_dirs
    c, a, b = (dirscry.path(root / n) for n in "cab")
    # The same directory again: with its delimiter, relative, through "..";
    # a searched twice would use up the first-three limit before b is reached.
    same_as_a = [dirscry.path_dir(root / "a"), "a", dirscry.path(root / "c" / ".." / "a")]
    args = ["*.txt", f"--dir={c}", f"--dir={a}", *(f"--dir={d}" for d in same_as_a),
            f"--dir={b}", "-lm=3"]
    r = dirscry.run(args, path=[root / "onpath"], cwd=root)
    assert (r.code, listed(r)) == (0, found_in(dirscry, root, "c", "a", "b"))


def test_dir_relative_names_and_the_current_directory(dirscry, three_dirs):
    root = three_dirs
    put(root / "a" / "b" / "b.txt")
    cases = {
        # Relative names are taken from the current directory and listed in full.
        "relative": (["*.txt", "--dir=b", "--dir=../c"], root / "a", ["b", "c"]),
        "dot": (["*.txt", "--dir=."], root / "b", ["b"]),
        # -c puts the current directory in front; naming it again changes nothing.
        "with -c": (["*.txt", "--dir=../c", "-c", "--dir=."], root / "b", ["b", "c"]),
    }
    got = {}
    for name, (args, cwd, _) in cases.items():
        r = dirscry.run(args, path=[root / "onpath"], cwd=cwd)
        got[name] = (r.code, listed(r))
    expected = {
        "relative": (0, [dirscry.path(root / "a" / "b" / "b.txt"), dirscry.path(root / "c" / "c.txt")]),
        "dot": (0, found_in(dirscry, root, "b")),
        "with -c": (0, found_in(dirscry, root, "b", "c")),
    }
    assert got == expected


def test_dir_that_names_no_directory_finds_nothing(dirscry, three_dirs):
    root = three_dirs
    r = dirscry.run(["*.txt", f"--dir={dirscry.path(root / 'missing')}",
                     f"--dir={dirscry.path(root / 'a' / 'a.txt')}", "-u"],
                    path=[root / "onpath"], cwd=root)
    assert r.code == 2
    # Each directory that cannot be searched is named with the system's
    # reason, then the run ends as any that finds nothing.
    assert [line.split('": ')[0] for line in r.err_lines[:2]] == [
        f'dirscry: cannot search "{dirscry.path(path)}' for path in (root / "missing", root / "a" / "a.txt")
    ]
    assert (r.err_lines[2:], r.lines[:1]) == (["No files found."], ["Files: 0"])


def test_dir_with_blanks_as_typed_on_windows(dirscry, tmp_path):
    put(tmp_path / "Program Files" / "tool.dll")
    r = dirscry.run(["*.dll", f"--dir={dirscry.path(tmp_path / 'Program Files')}"], cwd=tmp_path)
    assert (r.code, r.lines) == (0, [dirscry.path(tmp_path / "Program Files" / "tool.dll")])


def test_help_describes_the_options_with_an_example_each(dirscry, tmp_path):
    r = dirscry.run(["-h"], cwd=tmp_path)
    lines = r.lines
    more = lines[lines.index("More options:") + 1:lines.index("Information:")]
    exe = dirscry.exe_name
    # The column widths depend on every option of the section: look at the
    # option column and the first words of each help text only.
    expected = {
        "--var=NAME": "Search the directories of environment variable NAME instead of "
                      + ("%PATH%" if dirscry.is_windows else "$PATH"),
        "--dir=DIR": "Search directory DIR instead of those of the variable.",
        "--depth=N": "Also search the subdirectories of every searched directory",
        "-q, --quiet": "Quiet: nothing on standard output.",
    }
    for option, help_start in expected.items():
        assert any(option in l and help_start in l for l in more), option
    examples = [l.strip() for l in more if l.strip().startswith("E.g.: ")]
    # Each system's examples name its own variables and directories.
    if dirscry.is_windows:
        places = [f'E.g.: {exe} "*.h" --var=INCLUDE',
                  f'E.g.: {exe} "*.dll" --dir="C:\\Program Files" --depth=8 -vi']
    else:
        places = [f'E.g.: {exe} "libssl*" --var=LD_LIBRARY_PATH',
                  f'E.g.: {exe} "*.so*" --dir=/usr/lib --depth=8 -s']
    for example in places + [
        f'E.g.: {exe} make -q && echo "make is on PATH"',
    ]:
        assert example in examples


def test_executables_along_another_variable_or_given_dirs(dirscry, tmp_path):
    # -x keeps only what may run everywhere; the command search's own rules
    # (the current directory, an empty piece, trying a name with each PATHEXT
    # extension) belong to PATH alone.
    root = realdir(tmp_path)
    a, here = root / "a", root / "here"
    names = ["tool.exe", "tool.txt"] if dirscry.is_windows else ["tool", "tool.txt"]
    for d in (a, here):
        for n in names:
            put(d / n, 2)
            os.chmod(d / n, 0o755 if n == names[0] else 0o644)
    value = dirscry.sep + dirscry.path(a)  # an empty piece, then a
    env = {"DIRSCRY_DIRS": value}
    A, H = dirscry.path(a / names[0]), dirscry.path(here / names[0])
    cases = {
        "PATH": (["tool", "-x"], (0, [H, A])),
        "--var=PATH": (["tool", "-x", "--var=PATH" if not dirscry.is_windows else "--var=Path"],
                       (0, [H, A])),
        "--var": (["tool*", "-x", "--var=DIRSCRY_DIRS"], (0, [A])),
        "--dir": (["tool*", "-x", f"--dir={dirscry.path(a)}"], (0, [A])),
    }
    if dirscry.is_windows:
        # Without the command search a name is taken as it is.
        cases["--var, no extension tried"] = (["tool", "-x", "--var=DIRSCRY_DIRS"], (2, []))
    else:
        cases["--var, by name"] = (["tool", "-x", "--var=DIRSCRY_DIRS"], (0, [A]))
    got = {}
    for name, (args, _) in cases.items():
        r = dirscry.run(args, path=value, env=env, cwd=here)
        got[name] = (r.code, listed(r))
    assert got == {name: expected for name, (_, expected) in cases.items()}


def test_dir_that_cannot_be_searched_is_named_and_the_others_searched(dirscry, three_dirs):
    root = three_dirs
    missing, file = root / "missing", root / "a" / "a.txt"
    reasons = {missing: "No such file or directory", file: "Not a directory"}

    def messages(r):
        lines = r.err.decode("utf-8", errors="replace").replace("\r\n", "\n").splitlines()
        return [l for l in lines if l.startswith("dirscry: cannot search")]

    def expected(*dirs):
        if dirscry.is_windows:
            # The system's own words, in Windows' language.
            return [f'dirscry: cannot search "{dirscry.path(d)}": ' for d in dirs]
        return [f'dirscry: cannot search "{d}": {reasons[d]}' for d in dirs]

    def comparable(lines):
        # On Windows only up to the reason, which must be there.
        if not dirscry.is_windows:
            return lines
        assert all(not l.endswith(": ") for l in lines), lines
        return [l[:l.index('": ') + 3] for l in lines]

    r = dirscry.run(["*.txt", f"--dir={dirscry.path(missing)}", "--dir=a/a.txt", "--dir=b"],
                    path=[root / "onpath"], cwd=root)
    assert (r.code, listed(r)) == (0, found_in(dirscry, root, "b"))
    assert comparable(messages(r)) == expected(missing, file)
    # Nothing else found: exit code 2, as for any search that finds nothing.
    r = dirscry.run(["*.txt", f"--dir={dirscry.path(missing)}", "-q"], cwd=root)
    assert (r.code, r.out, comparable(messages(r))) == (2, b"", expected(missing))
    # Pieces of a variable are not named: a missing one is common and harmless.
    r = dirscry.run(["*.txt"], path=[missing, root / "onpath"], cwd=root)
    assert (r.code, listed(r), r.err) == (0, found_in(dirscry, root, "onpath"), b"")


def test_list_dirs_shows_each_given_directory_once_normalised(dirscry, three_dirs):
    root = three_dirs
    a, b = dirscry.path(root / "a"), dirscry.path(root / "b")
    spellings = ["a", dirscry.path_dir(root / "a"), dirscry.path(root / "c" / ".." / "a"),
                 "b" + dirscry.dirsep, "./a"]
    if dirscry.is_windows:
        spellings.append("A")  # Windows names ignore letter case
    r = dirscry.run(["-ld", *(f"--dir={s}" for s in spellings)], path=[root / "onpath"],
                    cwd=root)
    assert (r.code, r.lines) == (0, [a, b])
    r = dirscry.run(["-ld", "-n", "--dir=b", "--dir=a", f"--dir={b}"], cwd=root)
    assert (r.code, r.lines) == (0, [f" 1.  {b}", f" 2.  {a}"])

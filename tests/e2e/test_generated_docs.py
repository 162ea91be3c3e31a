"""--generate: the manual page and the bash, zsh and fish completion scripts
made from the option table, checked with the real tools (groff, man, bash,
zsh, fish). The scripts come from the program of the target under test, so
the Windows build's output is checked the same way."""

from __future__ import annotations

import os
import pathlib
import re
import subprocess

import pytest

HERE = pathlib.Path(__file__).resolve().parent


def generate(dirscry, kind: str) -> str:
    r = dirscry.run([f"--generate={kind}"])
    assert r.code == 0, r.text
    assert b"\r" not in r.out  # scripts and pages hold LF line breaks on both targets
    return r.out.decode("utf-8")


def help_option_names(dirscry) -> set[str]:
    """The option names the help lists (its option column starts within the
    first few blanks; extra and wrapped lines are indented further)."""
    r = dirscry.run(["--help"])
    names = set()
    for line in r.lines:
        m = re.match(r"^ {2,8}(-[\w?-]+)(?:,\s+(--[\w-]+))?", line)
        if m:
            names.update(name for name in m.groups() if name)
    return names


def run_tool(args, **kw) -> subprocess.CompletedProcess:
    return subprocess.run(args, capture_output=True, text=True, timeout=60, **kw)


# --- manual page ---------------------------------------------------------------

def test_manual_page_lists_every_option_of_the_help(dirscry):
    page = generate(dirscry, "man")
    terms = [page.splitlines()[i + 1] for i, line in enumerate(page.splitlines()) if line == ".TP"]
    documented = set()
    for term in terms:
        documented.update(n.replace("\\-", "-") for n in re.findall(r"\\fB(\\-[^\\]*(?:\\-[^\\]*)*)\\fR", term))
    names = help_option_names(dirscry)
    assert {"-c", "--current-dir", "--crc", "-sb", "--sort-by", "--generate", "--home"} <= names
    assert names - documented == set()
    assert "-?" not in documented
    for section in ("NAME", "SYNOPSIS", '"DESCRIPTION"', "OPTIONS", '"EXIT STATUS"',
                    '"ENVIRONMENT"', '"EXAMPLES"', '"SEE ALSO"'):
        assert f".SH {section}" in page
    # A value list attached to an option is kept line by line.
    assert "n | none \\- no limit (show all files). Default.\nX \\- show only the first X files." in page


def test_manual_page_renders_without_a_warning(dirscry, tmp_path):
    page = tmp_path / "dirscry.1"
    page.write_text(generate(dirscry, "man"))
    groff = run_tool(["groff", "-man", "-ww", "-z", str(page)])
    assert (groff.returncode, groff.stderr) == (0, "")
    man = run_tool(["man", "-l", str(page)], env={**os.environ, "MANWIDTH": "80", "MAN_KEEP_STDERR": "1"})
    assert (man.returncode, man.stderr) == (0, "")
    text = " ".join(re.sub(r".\x08", "", man.stdout).split())
    assert "find files by name or wildcard mask in the directories of PATH" in text
    assert "--sort-by[=COL]" in text and "-lm, --limit=n|X|fX|lX" in text
    # What -x makes of an empty piece of PATH, on each system.
    assert ("empty pieces of PATH are skipped, except that with -x on Linux an empty piece is the "
            "current directory, searched where it stands") in text


def test_unknown_kind_is_a_command_line_error(dirscry):
    r = dirscry.run(["--generate=html"])
    assert r.code == 2
    assert r.out == b""
    assert r.err_lines[:2] == ['Invalid value for "--generate" option: html',
                           "Available values: man, complete-bash, complete-zsh, complete-fish."]
    assert dirscry.run(["--generate"]).code == 2


# --- completion ------------------------------------------------------------------

@pytest.fixture
def path_tree(tmp_path):
    """Two PATH directories whose names the completion offers for FILES."""
    a = tmp_path / "a"
    b = tmp_path / "b"
    for d, names in ((a, ["dsq-zeta", "dsq-zebra"]), (b, ["dsq-zebra", "dsq-zulu x"])):
        d.mkdir()
        for n in names:
            (d / n).write_text("")
    # In the current directory: what --dir offers (the directory, not the file).
    (tmp_path / "dsq-dir").mkdir()
    (tmp_path / "dsq-file").write_text("")
    return f"{a}:{b}:"


BASH_CASES = [
    # (words, index of the word completed, expected replies)
    (["dirscry", "-sb", "=", ""], 3, ["name", "size", "dc", "dw", "da", "none"]),
    (["dirscry", "-sb", "="], 2, ["name", "size", "dc", "dw", "da", "none"]),
    (["dirscry", "--sort-by", "=", "d"], 3, ["dc", "dw", "da"]),
    (["dirscry", "-sb", "s"], 2, ["size"]),
    (["dirscry", "-sd=d"], 1, ["-sd=d", "-sd=descending"]),
    (["dirscry", "-of", "=", ""], 3, ["s", "simple", "l", "long", "f", "full"]),
    (["dirscry", "-cs", "=", ""], 3, ["1", "0"]),
    (["dirscry", "--generate", "=", "complete-"], 3, ["complete-bash", "complete-zsh", "complete-fish"]),
    (["dirscry", "--color", "=", "a"], 3, ["auto", "always"]),
    (["dirscry", "-hus", ""], 2, []),  # a free-form value: nothing to offer
    (["dirscry", "-hu"], 1, ["-hus", "-hus2", "-husc"]),
    (["dirscry", "--sort"], 1, ["--sort-by", "--sort-direction="]),
    (["dirscry", "dsq-ze"], 1, ["dsq-zebra", "dsq-zeta"]),
    (["dirscry", "-n", "dsq-zu"], 2, ["dsq-zulu\\ x"]),
    (["dirscry", "--", "-"], 2, []),
    (["dirscry", "--", "dsq-zet"], 2, ["dsq-zeta"]),
    # Directories after --dir, environment variable names after --var.
    (["dirscry", "--dir", "=", "dsq-"], 3, ["dsq-dir"]),
    (["dirscry", "--dir=dsq-"], 1, ["--dir=dsq-dir"]),
    (["dirscry", "--dir", "dsq-"], 2, ["dsq-dir"]),
    (["dirscry", "--var", "=", "DSQ_"], 3, ["DSQ_VAR"]),
]


def test_bash_completion_in_a_real_bash(dirscry, tmp_path, path_tree):
    script = tmp_path / "dirscry.bash"
    script.write_text(generate(dirscry, "complete-bash"))
    assert run_tool(["bash", "-n", str(script)]).returncode == 0
    lines = [f"source {script}", "complete -p dirscry"]
    for words, cword, _ in BASH_CASES:
        quoted = " ".join("'" + w + "'" for w in words)
        lines += [f"COMP_WORDS=({quoted}); COMP_CWORD={cword}; _dirscry",
                  "(IFS='|'; echo \"${COMPREPLY[*]}\")"]
    r = run_tool(["bash", "--norc", "--noprofile", "-c", "\n".join(lines)],
                 env={"PATH": path_tree + "/usr/bin:/bin", "HOME": str(tmp_path), "DSQ_VAR": "x"},
                 cwd=tmp_path)
    assert r.stderr == ""
    out = r.stdout.splitlines()
    assert out[0] == "complete -F _dirscry dirscry"
    for (words, cword, expected), got in zip(BASH_CASES, out[1:]):
        assert sorted(got.split("|") if got else []) == sorted(expected), words


ZSH_CASES = [
    ("dirscry -sb=", {"name", "size", "dc", "dw", "da", "none"}),
    ("dirscry -lm ", {"n", "none"}),
    ("dirscry --generate=", {"man", "complete-bash", "complete-zsh", "complete-fish"}),
    ("dirscry -hus", {"-hus", "-hus2", "-husc"}),
    ("dirscry --color=", {"auto", "always", "never"}),
    ("dirscry dsq-ze", {"dsq-zebra", "dsq-zeta"}),
    ("dirscry --dir=dsq-", {"dsq-dir"}),
    ("dirscry --var=DSQ_", {"DSQ_VAR"}),
]


def test_zsh_completion_in_a_real_zsh(dirscry, tmp_path, path_tree):
    fdir = tmp_path / "functions"
    fdir.mkdir()
    (fdir / "_dirscry").write_text(generate(dirscry, "complete-zsh"))
    assert run_tool(["zsh", "-n", str(fdir / "_dirscry")]).returncode == 0
    env = {"PATH": path_tree + "/usr/bin:/bin", "HOME": str(tmp_path), "TERM": "dumb",
           "DSQ_VAR": "x"}
    for line, expected in ZSH_CASES:
        r = run_tool(["zsh", "-f", str(HERE / "zsh_complete.zsh"), str(fdir), line], env=env,
                     cwd=tmp_path)
        assert r.returncode == 0, r.stderr
        offered = set()
        for call in re.findall(r"<<([^>]*)>>", r.stdout):
            offered.update(call.split())
        assert expected <= offered, line
        assert "dsq-file" not in offered, line
        assert "_arguments" not in r.stdout and "command not found" not in r.stdout


FISH_CASES = [
    ("dirscry -sb=", {"-sb=name", "-sb=size", "-sb=dc", "-sb=dw", "-sb=da", "-sb=none"}),
    ("dirscry --sort-direction=", {"--sort-direction=a", "--sort-direction=ascending",
                                   "--sort-direction=d", "--sort-direction=descending"}),
    ("dirscry -hus", {"-hus", "-hus2", "-husc"}),
    ("dirscry --color=", {"--color=auto", "--color=always", "--color=never"}),
    ("dirscry dsq-ze", {"dsq-zebra", "dsq-zeta"}),
    ("dirscry --dir=dsq-", {"--dir=dsq-dir/"}),
    ("dirscry --var=DSQ_", {"--var=DSQ_VAR"}),
]


def test_fish_completion_in_a_real_fish(dirscry, tmp_path, path_tree):
    script = tmp_path / "dirscry.fish"
    script.write_text(generate(dirscry, "complete-fish"))
    env = {"PATH": path_tree + "/usr/bin:/bin", "HOME": str(tmp_path), "XDG_CONFIG_HOME": str(tmp_path),
           "DSQ_VAR": "x"}
    assert run_tool(["fish", "--no-config", "-n", str(script)], env=env).returncode == 0
    for line, expected in FISH_CASES:
        r = run_tool(["fish", "--no-config", "-c", f"source {script}; complete -C '{line}'"], env=env,
                     cwd=tmp_path)
        assert r.stderr == ""
        offered = {entry.split("\t")[0] for entry in r.stdout.splitlines()}
        assert offered == expected, line

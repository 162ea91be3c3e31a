"""--explain NAME...: the command search step by step, and what the file that
runs turns out to be (links, #! interpreter, version block)."""

from __future__ import annotations

import json
import os

import pytest

from test_version_info import ENGLISH, pe_file, version_block
from unprivileged import run_as_nobody, shared_tmp  # noqa: F401  (fixture)

PATHEXT = ".COM;.EXE;.BAT"  # the names asked, in this order, on Windows
POSIX_NOTE = ("  note: An alias, a function, a built-in or the shell's remembered path can still "
              "take over: type -a {0} shows them; hash -r forgets remembered paths.")
WINDOWS_NOTE = ("  note: A PowerShell alias, function or cmdlet, or a doskey macro in cmd, can "
                "still take over: Get-Command {0} -All shows them.")


def note(dirscry, name):
    return (WINDOWS_NOTE if dirscry.is_windows else POSIX_NOTE).format(name)


def command(path, content=b"#!/bin/sh\n"):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(content)
    os.chmod(path, 0o755)


def explain(dirscry, args, path, cwd, **kw):
    return dirscry.run(["--explain", *args], path=path, cwd=cwd,
                       env={"PATHEXT": PATHEXT}, **kw)


def records(r):
    return [json.loads(line)["data"] for line in r.lines if json.loads(line)["type"] == "explain"]


def test_found_in_three_pieces_behind_empty_missing_and_file_pieces(dirscry, tmp_path):
    name = "tool.EXE" if dirscry.is_windows else "tool"
    for d in "abc":
        command(tmp_path / d / name)
    (tmp_path / "plain").write_text("x")
    (tmp_path / "cwd").mkdir()
    path = ["", tmp_path / "missing", tmp_path / "plain", tmp_path / "a", tmp_path / "b",
            tmp_path / "c"]
    r = explain(dirscry, ["tool"], path, tmp_path / "cwd")
    p = dirscry.path
    if dirscry.is_windows:
        asked = lambda d: ", ".join(  # noqa: E731
            n + (" runs" if n == "tool.EXE" and d != "cwd" else " missing")
            for n in ("tool", "tool.COM", "tool.EXE", "tool.BAT"))
        steps = [f"  0. {p(tmp_path / 'cwd')}: the current directory, searched first; "
                 + asked("cwd"),
                 "  1. (empty): skipped, empty"]
    else:
        steps = ["  1. (empty): the current directory; tool missing"]
        asked = lambda d: "tool runs"  # noqa: E731
    steps += [f"  2. {p(tmp_path / 'missing')}: skipped, missing: "
              + ("File not found." if dirscry.is_windows else "No such file or directory"),
              f"  3. {p(tmp_path / 'plain')}: skipped, not a directory"]
    steps += [f"  {i}. {p(tmp_path / d)}: {asked(d)}" for i, d in ((4, "a"), (5, "b"), (6, "c"))]
    sep = dirscry.dirsep
    assert (r.code, r.lines) == (0, [
        "tool", *steps,
        f"  runs: {p(tmp_path / 'a')}{sep}{name}",
        f"  shadows: {p(tmp_path / 'b')}{sep}{name}",
        f"  shadows: {p(tmp_path / 'c')}{sep}{name}",
        *([] if dirscry.is_windows else ["  script: #!/bin/sh", "  interpreter /bin/sh: /bin/sh"]),
        note(dirscry, "tool"),
    ])

    [data] = records(explain(dirscry, ["tool", "--json"], path, tmp_path / "cwd"))
    assert data["found"] is True
    assert data["runs"]["text"] == f"{p(tmp_path / 'a')}{sep}{name}"
    assert [s["text"] for s in data["shadowed"]] == [f"{p(tmp_path / d)}{sep}{name}" for d in "bc"]
    skipped = [s["skipped"] for s in data["steps"]]
    if dirscry.is_windows:
        assert skipped == [None, "empty", "missing", "not-a-directory", None, None, None]
        assert [n["name"]["text"] for n in data["steps"][4]["names"]] == [
            "tool", "tool.COM", "tool.EXE", "tool.BAT"]
    else:
        assert skipped == [None, "missing", "not-a-directory", None, None, None]
        assert data["steps"][0]["note"] == "the current directory"


def test_a_name_that_does_not_run_exits_2_and_says_so(dirscry, tmp_path):
    command(tmp_path / "a" / ("tool.EXE" if dirscry.is_windows else "tool"))
    r = explain(dirscry, ["tool", "nothing"], [tmp_path / "a"], tmp_path)
    assert r.code == 2
    assert r.lines[-1] == "  not found: no place holds a nothing that runs"
    data = records(explain(dirscry, ["tool", "nothing", "--json"], [tmp_path / "a"], tmp_path))
    assert [(d["name"]["text"], d["found"], d["runs"] is None) for d in data] == [
        ("tool", True, False), ("nothing", False, True)]


@pytest.mark.parametrize("args, message", [
    ([], "--explain needs at least one command name."),
    (["py*"], "--explain takes command names, not masks: py*"),
])
def test_usage_errors(dirscry, tmp_path, args, message):
    r = explain(dirscry, args, [tmp_path], tmp_path)
    assert r.code == 2 and r.out == b""
    assert message in r.err_lines[0]


def test_link_chain_hop_by_hop_and_a_dangling_link(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Wine shows Linux symbolic links as the files they lead to")
    command(tmp_path / "real" / "tool-1.2")
    (tmp_path / "links").mkdir()
    (tmp_path / "links" / "hop2").symlink_to("../real/tool-1.2")
    (tmp_path / "links" / "hop1").symlink_to("hop2")
    (tmp_path / "bin").mkdir()
    (tmp_path / "bin" / "tool").symlink_to(tmp_path / "links" / "hop1")
    (tmp_path / "gone").mkdir()
    (tmp_path / "gone" / "tool").symlink_to("nowhere")
    r = explain(dirscry, ["tool"], [tmp_path / "gone", tmp_path / "bin"], tmp_path)
    t = tmp_path
    assert (r.code, r.lines) == (0, [
        "tool",
        f"  1. {t / 'gone'}: tool a broken link",
        f"       link: {t / 'gone' / 'tool'} -> nowhere ({t / 'gone' / 'nowhere'})",
        f"       dangling: {t / 'gone' / 'nowhere'} does not exist",
        f"  2. {t / 'bin'}: tool runs",
        f"  runs: {t / 'bin' / 'tool'}",
        f"  link: {t / 'bin' / 'tool'} -> {t / 'links' / 'hop1'}",
        f"  link: {t / 'links' / 'hop1'} -> hop2 ({t / 'links' / 'hop2'})",
        f"  link: {t / 'links' / 'hop2'} -> ../real/tool-1.2 ({t / 'real' / 'tool-1.2'})",
        f"  real file: {t / 'real' / 'tool-1.2'}",
        "  script: #!/bin/sh",
        "  interpreter /bin/sh: /bin/sh",
        note(dirscry, "tool"),
    ])
    [data] = records(explain(dirscry, ["tool", "--json"], [tmp_path / "gone", tmp_path / "bin"],
                             tmp_path))
    assert [h["target"]["text"] for h in data["links"]["hops"]] == [
        str(t / "links" / "hop1"), "hop2", "../real/tool-1.2"]
    assert data["links"]["end"] == "file"
    assert data["steps"][0]["names"][0]["result"] == "broken-link"
    assert data["steps"][0]["broken_links"][0]["end"] == "dangling"


@pytest.mark.parametrize("line, interpreter", [
    (b"#!/bin/sh", {"interpreter": "/bin/sh", "argument": None, "env": False, "env_split": False,
                    "command": "/bin/sh", "args": [], "found": "/bin/sh"}),
    (b"#!/usr/bin/env python3", {"interpreter": "/usr/bin/env", "argument": "python3", "env": True,
                                 "env_split": False, "command": "python3", "args": [],
                                 "found": "{py}"}),
    (b"#!/usr/bin/env -S python3 -u -X dev", {
        "interpreter": "/usr/bin/env", "argument": "-S python3 -u -X dev", "env": True,
        "env_split": True, "command": "python3", "args": ["-u", "-X", "dev"], "found": "{py}"}),
    # Without -S env looks the whole argument up as one name.
    (b"#!/usr/bin/env python3 -u", {
        "interpreter": "/usr/bin/env", "argument": "python3 -u", "env": True, "env_split": False,
        "command": "python3 -u", "args": [], "found": None}),
])
def test_script_interpreter_found_as_env_finds_it(dirscry, tmp_path, line, interpreter):
    if dirscry.is_windows:
        pytest.skip("Windows starts a script by its extension, not its #! line")
    command(tmp_path / "bin" / "script", line + b"\nprint()\n")
    command(tmp_path / "py" / "python3", b"\x7fELF")
    path = [tmp_path / "bin", tmp_path / "py", "/usr/bin", "/bin"]
    [data] = records(explain(dirscry, ["script", "--json"], path, tmp_path))
    got = dict(data["interpreter"])
    got.pop("line")
    got = {k: (v["text"] if isinstance(v, dict) else v) for k, v in got.items()}
    want = {k: (v.replace("{py}", str(tmp_path / "py" / "python3")) if isinstance(v, str) else v)
            for k, v in interpreter.items()}
    assert got == want
    text = explain(dirscry, ["script"], path, tmp_path).lines
    assert "  script: " + line.decode() in text


def test_differing_versions_of_shadowed_copies_side_by_side(dirscry, tmp_path):
    new = dict(ENGLISH, FileVersion="2.0.0.0")
    old = dict(ENGLISH, FileVersion="1.5.0.0")
    for d, strings in (("new", new), ("old", old), ("same", new)):
        command(tmp_path / d / "tool.exe",
                pe_file(version_block([(0x0409, 1200)], {"040904b0": strings})))
    path = [tmp_path / "new", tmp_path / "old", tmp_path / "same"]
    r = explain(dirscry, ["tool.exe"], path, tmp_path)
    assert r.code == 0
    assert r.lines.count("  version:") == 1
    assert "       FileVersion: 2.0.0.0" in r.lines
    assert [line for line in r.lines if line.startswith("  versions differ")] == [
        f"  versions differ: 2.0.0.0 (1.2.3.4) runs, 1.5.0.0 (1.2.3.4) in "
        f"{dirscry.path(tmp_path / 'old')}{dirscry.dirsep}tool.exe"]
    [data] = records(explain(dirscry, ["tool.exe", "--json"], path, tmp_path))
    versions = [(v["same_as_runner"], v["version"]["strings"]["FileVersion"])
                for v in data["versions"]]
    assert versions == [(True, "2.0.0.0"), (False, "1.5.0.0"), (True, "2.0.0.0")]


def test_unsearchable_piece_is_skipped_with_the_reason(dirscry, shared_tmp):  # noqa: F811
    d = shared_tmp
    command(d / "closed" / "tool")
    command(d / "open" / "tool")
    os.chmod(d / "closed", 0o600)
    r = run_as_nobody(dirscry, ["--explain", "tool"], path=[d / "closed", d / "open"], cwd=d)
    assert (r.code, r.lines[:4]) == (0, [
        "tool",
        f"  1. {d / 'closed'}: skipped, not searchable: Permission denied",
        f"  2. {d / 'open'}: tool runs",
        f"  runs: {d / 'open' / 'tool'}",
    ])


def test_colours_on_a_terminal(dirscry, tmp_path):
    from search_fixtures import fg_bg, line_runs
    green, yellow, red, grey = fg_bg(10), fg_bg(14), fg_bg(12), fg_bg(8)
    plain = (None, None)
    command(tmp_path / "a" / "tool")
    command(tmp_path / "b" / "tool")
    r = dirscry.run_tty(["--explain", "tool", "gone"],
                        path=[tmp_path / "missing", tmp_path / "a", tmp_path / "b"], cwd=tmp_path)
    lines = line_runs(r.out)
    m, a, b = (str(tmp_path / n).encode() for n in ("missing", "a", "b"))
    assert lines[1] == [(plain, b"  1. " + m + b": "),
                        (yellow, b"skipped, missing: No such file or directory")]
    assert lines[2] == [(plain, b"  2. " + a + b": "), (green, b"tool runs")]
    assert lines[4] == [(plain, b"  runs: "), (green, a + b"/tool")]
    assert lines[5] == [(plain, b"  shadows: "), (grey, b + b"/tool")]
    assert [(red, b"  not found: no place holds a gone that runs")] in lines


def test_found_file_named_as_stored_as_the_listing_names_it(dirscry, tmp_path):
    if not dirscry.is_windows:
        pytest.skip("Linux file names are exact: what is asked is what is stored")
    command(tmp_path / "a" / "tool.exe")
    command(tmp_path / "b" / "Tool.Exe")
    path = [tmp_path / "a", tmp_path / "b"]
    r = explain(dirscry, ["TOOL"], path, tmp_path)
    a, b = dirscry.path(tmp_path / "a"), dirscry.path(tmp_path / "b")
    # The names asked stay as asked; what they found is named as stored.
    assert (r.code, r.lines[2:]) == (0, [
        f"  1. {a}: TOOL missing, TOOL.COM missing, TOOL.EXE runs (tool.exe), TOOL.BAT missing",
        f"  2. {b}: TOOL missing, TOOL.COM missing, TOOL.EXE runs (Tool.Exe), TOOL.BAT missing",
        f"  runs: {a}\\tool.exe",
        f"  shadows: {b}\\Tool.Exe",
        note(dirscry, "TOOL"),
    ])
    # As the -x listing names them.
    listing = dirscry.run(["TOOL", "-x", "--conflicts"], path=path, cwd=tmp_path,
                          env={"PATHEXT": PATHEXT})
    assert listing.lines == [f"{a}\\tool.exe", f"{b}\\Tool.Exe"]
    [data] = records(explain(dirscry, ["TOOL", "--json"], path, tmp_path))
    runs = data["steps"][1]["names"][2]
    assert (runs["name"], runs["path"], runs["stored"]) == (
        {"text": "TOOL.EXE"}, {"text": f"{a}\\TOOL.EXE"}, {"text": "tool.exe"})
    assert "stored" not in data["steps"][1]["names"][0]  # missing: nothing stored
    assert (data["runs"], data["versions"][1]["path"]) == (
        {"text": f"{a}\\tool.exe"}, {"text": f"{b}\\Tool.Exe"})
    assert explain(dirscry, ["TOOL", "-0"], path, tmp_path).out == f"{a}\\tool.exe\0".encode()

"""Output for scripts: --json lines checked against the plain listing, the
file system and hashlib; -0 names; standard output holding data only; the
colour modes; write errors."""

from __future__ import annotations

import base64
import datetime
import hashlib
import json
import os
import re
import signal
import subprocess
import zlib

import pytest

from search_fixtures import SGR, put

ISO = re.compile(r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d$")


def json_lines(out: bytes) -> list[dict]:
    assert out.endswith(b"\n")
    objects = [json.loads(line) for line in out.split(b"\n")[:-1]]
    for o in objects:
        assert set(o) == {"type", "data"}
    return objects


def by_type(objects, kind):
    return [o["data"] for o in objects if o["type"] == kind]


@pytest.fixture
def files(tmp_path):
    d = tmp_path / "bin"
    contents = {"tool.exe": b"MZ" + bytes(range(256)) * 9, "notes.txt": b"abc", "empty.dll": b""}
    for name, data in contents.items():
        put(d / name, data=data)
    return d, contents


def test_json_fields_agree_with_the_listing_the_file_system_and_hashlib(dirscry, files):
    d, contents = files
    digests = ["--crc", "--md5", "--sha1", "--sha2"]
    r = dirscry.run(["*", "--json", "-sb=name", *digests], path=[d])
    assert r.code == 0
    objects = json_lines(r.out)
    assert objects[-1]["type"] == "summary" and [o["type"] for o in objects[:-1]] == ["file"] * 3
    found = by_type(objects, "file")

    # The same files in the same order as the plain listing, with its attribute column.
    plain = dirscry.run(["*", "-sb=name", "-a", "-dc", "-sl=|"], path=[d])
    rows = [line.split("|") for line in plain.lines]
    assert [f["path"]["text"] for f in found] == [row[-1] for row in rows]
    for f, row in zip(found, rows):
        name = f["path"]["text"].replace("\\", "/").rsplit("/", 1)[-1]
        data = contents[name]
        st = os.stat(d / name)
        assert f["size"] == st.st_size == len(data)
        assert f["attributes"] == row[1]
        assert f["crc32"] == "%08x" % zlib.crc32(data)
        assert f["md5"] == hashlib.md5(data).hexdigest()
        assert f["sha1"] == hashlib.sha1(data).hexdigest()
        assert f["sha256"] == hashlib.sha256(data).hexdigest()
        for key in ("created", "written", "accessed"):
            assert ISO.match(f[key]), f[key]
        # The write time to the millisecond, with the offset local time had then.
        written = datetime.datetime.fromisoformat(f["written"])
        assert abs(written.timestamp() - st.st_mtime) < 0.002
        expected = datetime.datetime.fromtimestamp(st.st_mtime).astimezone()
        assert written.utcoffset() == expected.utcoffset()
        assert f["created"][:19].replace("T", " - ") == row[0]
        assert f["errors"] == []
        assert "version" not in f
    # The summary carries the search that made the listing (a --check of it runs it again).
    assert by_type(objects, "summary") == [
        {"files": 3, "total_size": sum(map(len, contents.values())), "errors": 0,
         "elapsed_ms": objects[-1]["data"]["elapsed_ms"],
         "query": {"masks": [{"text": "*"}], "var": "PATH", "dirs": None, "current_dir": False,
                   "depth": 0, "case_sensitive": False,
                   "executables": False, "conflicts": False,
                   "digests": ["crc32", "md5", "sha1", "sha256"]}}]
    assert isinstance(objects[-1]["data"]["elapsed_ms"], int)
    # Digests not asked for are left out.
    bare = by_type(json_lines(dirscry.run(["notes.txt", "--json"], path=[d]).out), "file")[0]
    assert not {"crc32", "md5", "sha1", "sha256", "version"} & set(bare)


def test_json_version_block(dirscry, tmp_path):
    from test_version_info import pe_file, version_block
    # A name of the resource's own beyond the usual twelve is listed too.
    strings = {"CompanyName": "Acme \"Tools\"", "FileVersion": "1.2.3.4", "ProductName": "Thing",
               "BuildHost": "ci-7"}
    d = tmp_path / "bin"
    put(d / "app.exe", data=pe_file(version_block([(0x0409, 1200)], {"040904b0": strings})))
    put(d / "plain.exe", data=b"MZ not a PE file")
    r = dirscry.run(["*.exe", "--json", "-vi", "-sb=name"], path=[d])
    assert r.code == 0
    app, plain = by_type(json_lines(r.out), "file")
    version = app["version"]
    assert version["fixed"] == {"file_version": "1.2.3.4", "product_version": "5.6.7.8",
                                "flags": 0, "os": 0x40004, "type": 2, "subtype": 0}
    translation = version["translation"]
    assert (translation["language"], translation["code_page"]) == (0x0409, 1200)
    assert translation["language_name"].startswith("English")
    assert "UTF-16" in translation["code_page_name"]
    assert version["strings"] == strings
    assert list(version["strings"]) == list(strings)  # in the order the resource stores them
    assert plain["version"] is None


def test_json_gives_nulls_and_the_files_errors(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("a dangling link is a Linux fixture")
    d = tmp_path / "bin"
    d.mkdir()
    os.symlink(tmp_path / "gone", d / "dangling.exe")
    r = dirscry.run(["*", "--json", "--md5", "-S"], path=[d])
    f = by_type(json_lines(r.out), "file")[0]
    path = str(d / "dangling.exe")
    assert (f["size"], f["md5"]) == (None, None)
    assert f["errors"] == [
        {"context": "MD5",
         "message": f'Cannot calculate the MD5 hash of the file: "{path}" (No such file or directory)'},
        {"context": "FileSize", "message": f'Cannot read size of the file: "{path}"'},
    ]
    assert by_type(json_lines(r.out), "summary")[0]["errors"] == 2
    # The error list itself is a message: standard error, as text.
    assert b"Errors: 2" in r.err and b"[MD5]" in r.err


def test_a_name_that_is_not_utf8_round_trips_through_bytes(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Windows names are always Unicode")
    d = tmp_path / "bin"
    d.mkdir()
    names = [b"caf\xe9.txt", b"ok-\xc3\xa9.txt"]
    for name in names:
        with open(os.path.join(os.fsencode(d), name), "wb") as f:
            f.write(b"x")
    found = by_type(json_lines(dirscry.run(["*", "--json", "-sb=name"], path=[d]).out), "file")
    bad, good = found
    assert base64.b64decode(bad["path"]["bytes"]) == os.fsencode(d) + b"/" + names[0]
    assert good["path"] == {"text": os.fsdecode(os.fsencode(d) + b"/" + names[1])}


def test_print0_writes_names_only(dirscry, tmp_path):
    d = tmp_path / "bin"
    names = ["two words.exe", "plain.txt"] + ([] if dirscry.is_windows else ["new\nline.txt"])
    for name in names:
        put(d / name, 3)
    # Column options change nothing; the summary is a message.
    r = dirscry.run(["*", "-0", "-l", "-vi", "--md5"], path=[d])
    assert r.code == 0
    assert r.out.endswith(b"\0")
    assert sorted(r.out.split(b"\0")[:-1]) == sorted(
        dirscry.path(d / n).encode() for n in names)
    assert b"Files: %d" % len(names) in r.err
    # -ld gives the directories the same way.
    r = dirscry.run(["-ld", "--print0"], path=[d, d / "x"])
    assert r.out == dirscry.path(d).encode() + b"\0" + dirscry.path(d / "x").encode() + b"\0"


def test_json_lists_path_pieces_with_ld(dirscry, tmp_path):
    r = dirscry.run(["-ld", "--json"], path=[tmp_path / "a", "", tmp_path / "b"])
    assert r.code == 0
    assert by_type(json_lines(r.out), "dir") == [
        {"index": 1, "path": {"text": dirscry.path(tmp_path / "a")}},
        {"index": 2, "path": {"text": ""}},
        {"index": 3, "path": {"text": dirscry.path(tmp_path / "b")}},
    ]


@pytest.mark.parametrize("args, pieces, errors", [
    (["tool.exe", "gone.*", "-s"], ["bin"], 1),  # a file whose size cannot be read, on Linux
    (["nothing.txt"], ["bin"], 0),
    (["-ld"], ["bin", "", "missing"], 0),
    (["-ld", "-sb"], ["bin", "missing"], 0),
    (["--path-check"], ["bin", "missing"], 0),
    (["--path-check"], [], 0),  # an empty PATH: its message goes to standard error
])
def test_every_json_run_ends_with_its_summary(dirscry, tmp_path, args, pieces, errors):
    d = tmp_path / "bin"
    put(d / "tool.exe", 3)
    if not dirscry.is_windows:
        (d / "gone.exe").symlink_to("missing.exe")
    else:
        errors = 0
    r = dirscry.run([*args, "--json"], path=[tmp_path / p if p else "" for p in pieces],
                    cwd=tmp_path)
    objects = json_lines(r.out)
    kinds = [o["type"] for o in objects]
    assert kinds[-1] == "summary" and kinds.count("summary") == 1, kinds
    summary = objects[-1]["data"]
    searched = args[0] not in ("-ld", "--path-check")  # only a search has a query
    assert set(summary) == {"files", "total_size", "errors", "elapsed_ms"} | ({"query"} if searched else set())
    assert isinstance(summary["elapsed_ms"], int) and summary["elapsed_ms"] >= 0
    if args[0] in ("-ld", "--path-check"):
        # No file is listed there: nothing found, nothing counted.
        assert (summary["files"], summary["total_size"], summary["errors"]) == (0, 0, 0)
        assert set(kinds[:-1]) <= {"dir", "path_piece"} and len(kinds) - 1 == len(pieces)
    else:
        # An unreadable size counts as an error and adds nothing to the total.
        shown = kinds.count("file")
        assert shown == (0 if args[0] == "nothing.txt" else 1 + errors)
        assert summary == {**summary, "files": shown, "total_size": 3 if shown else 0,
                           "errors": errors}


@pytest.mark.parametrize("args", [["--json"], ["-0"]])
def test_standard_output_holds_only_data(dirscry, tmp_path, args):
    d = tmp_path / "bin"
    put(d / "tool.exe", 3)
    # No file found: the message goes to standard error, the exit code stays 2.
    r = dirscry.run(["nothing.txt", "-u", *args], path=[d])
    assert r.code == 2
    assert b"No files found." in r.err and b"Files: 0" not in r.out
    if args == ["--json"]:
        assert [o["type"] for o in json_lines(r.out)] == ["summary"]
        assert by_type(json_lines(r.out), "summary")[0]["files"] == 0
    else:
        assert r.out == b""
    # A hint and a command-line error are messages too.
    r = dirscry.run(["*", "-sd=d", *args], path=[d])
    assert r.code == 0 and b"Hint:" in r.err and b"Hint:" not in r.out
    r = dirscry.run(["*", "-lm=bad", *args], path=[d])
    assert (r.code, r.out) == (2, b"")
    assert b"Invalid value" in r.err


def test_json_and_print0_cannot_be_combined(dirscry, tmp_path):
    r = dirscry.run(["*", "--json", "-0"], path=[tmp_path])
    assert (r.code, r.out) == (2, b"")
    assert b'The options "--json" and "-0" cannot be used together.' in r.err


@pytest.fixture
def typed(tmp_path):
    d = tmp_path / "bin"
    put(d / "tool.exe", 3)
    return d


@pytest.mark.parametrize("args, env, coloured", [
    (["--color=always"], {}, True),
    (["--color=ALWAYS"], {"NO_COLOR": "1", "TERM": "dumb"}, True),  # an explicit choice wins
    (["--color=never"], {}, False),
    (["--color=auto"], {}, False),  # a pipe is no terminal
    ([], {}, False),
])
def test_colour_modes_on_a_pipe(dirscry, typed, args, env, coloured):
    r = dirscry.run(["*", *args], path=[typed], env=env)
    assert r.code == 0
    assert bool(SGR.search(r.out)) == coloured
    assert SGR.sub(b"", r.out).rstrip(b"\r\n") == dirscry.path(typed / "tool.exe").encode()
    if coloured:
        assert r.out.startswith(b"\x1b[92;49m")  # EXE green


@pytest.mark.parametrize("args, env, coloured", [
    ([], {}, True),
    ([], {"NO_COLOR": "1"}, False),
    ([], {"NO_COLOR": ""}, True),  # set but empty means nothing
    ([], {"TERM": "dumb"}, False),
    (["--color=always"], {"NO_COLOR": "1"}, True),
    (["--color=never"], {}, False),
])
def test_colour_modes_on_a_terminal(dirscry, typed, args, env, coloured):
    r = dirscry.run_tty(["*", *args], path=[typed], env=env)
    assert bool(SGR.search(r.out)) == coloured


def test_a_bad_colour_mode_is_a_command_line_error(dirscry, tmp_path):
    r = dirscry.run(["*", "--color=blue"], path=[tmp_path])
    assert (r.code, r.out) == (2, b"")
    assert r.err_lines[0] == 'Invalid value for "--color" option: blue'
    assert r.err_lines[1] == 'Expected: "auto", "always" or "never".'


@pytest.mark.parametrize("args", [["*"], ["*", "--json"], ["*", "-0"], ["-ld"]])
@pytest.mark.parametrize("stdout", ["/dev/full", "closed"])
def test_a_failed_write_ends_the_run_with_exit_code_1(dirscry, typed, args, stdout):
    r = dirscry.run(args, path=[typed], stdout=stdout)
    assert r.code == 1
    assert re.search(rb"dirscry: write error: \S.*\r?\n", r.err), r.err


def test_a_broken_pipe(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("SIGPIPE is a Linux signal")
    d = tmp_path / "bin"
    for i in range(3000):
        put(d / f"file{i:04}.txt", 1)
    command = [os.fspath(dirscry.exe), "*", "-l"]
    for disposition, code, message in [(signal.SIG_DFL, -signal.SIGPIPE, b""),
                                       (signal.SIG_IGN, 1, b"dirscry: write error: Broken pipe\n")]:
        proc = subprocess.Popen(command, env={"PATH": str(d)}, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE,
                                preexec_fn=lambda: signal.signal(signal.SIGPIPE, disposition))
        proc.stdout.close()
        err = proc.stderr.read()
        assert (proc.wait(timeout=60), err) == (code, message)

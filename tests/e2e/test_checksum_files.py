"""Checksum files: --sums=gnu|bsd written as the checksum tools write them
(and read back by sha256sum -c, sha1sum -c, md5sum -c, rhash -c), --check of
what those tools write and of the program's own --json listings, and a
baseline that tells what changed on PATH since."""

from __future__ import annotations

import hashlib
import json
import os
import re
import shutil
import subprocess
import zlib

import pytest

from search_fixtures import put

DIGESTS = {"--md5": hashlib.md5, "--sha1": hashlib.sha1, "--sha2": hashlib.sha256}
TAGS = {"--md5": "MD5", "--sha1": "SHA1", "--sha2": "SHA256", "--crc": "CRC32"}


def peer(tool):
    """The path of a checksum tool that reads or writes our formats."""
    found = shutil.which(tool, path="/usr/bin:/bin")
    if found is None:
        pytest.skip(f"{tool} is not installed (Debian package {'rhash' if tool == 'rhash' else 'coreutils'})")
    return found


def needs_escape(name: str) -> bool:
    return "\\" in name or "\n" in name


def escaped(name: str) -> str:
    return name.replace("\\", "\\\\").replace("\n", "\\n")


def gnu_line(hex_: str, name: str) -> str:
    """A line as md5sum and its kin write it."""
    if needs_escape(name):
        return f"\\{hex_}  {escaped(name)}\n"
    return f"{hex_}  {name}\n"


def bsd_line(tag: str, hex_: str, name: str) -> str:
    """A line as sha256sum --tag writes it."""
    if needs_escape(name):
        return f"\\{tag} ({escaped(name)}) = {hex_}\n"
    return f"{tag} ({name}) = {hex_}\n"


def digest_of(option: str, data: bytes) -> str:
    if option == "--crc":
        return "%08x" % zlib.crc32(data)
    return DIGESTS[option](data).hexdigest()


GNU = re.compile(r"^(\\?)([0-9a-f]+)  (.*)$")
BSD = re.compile(r"^(\\?)([A-Z0-9]+) \((.*)\) = ([0-9a-f]+)$")


def unescaped(name: str) -> str:
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), name)


def for_host(dirscry, text: str) -> bytes:
    """Our lines as the Linux tools must see them: a Windows name (Z:\\...)
    becomes the host's path, escaped by the same rule."""
    if not dirscry.is_windows:
        return text.encode()
    out = []
    for line in text.splitlines():
        gnu, bsd = GNU.match(line), BSD.match(line)
        if gnu:
            name = unescaped(gnu.group(3)) if gnu.group(1) else gnu.group(3)
            out.append(gnu_line(gnu.group(2), name[2:].replace("\\", "/")))
        else:
            name = unescaped(bsd.group(3)) if bsd.group(1) else bsd.group(3)
            out.append(bsd_line(bsd.group(2), bsd.group(4), name[2:].replace("\\", "/")))
    return "".join(out).encode()


def names_for(dirscry):
    """File names with a blank, a backslash and a line break where the
    target's file system allows them (a Windows path has its backslashes)."""
    names = ["plain.txt", "two words (1).txt"]
    if not dirscry.is_windows:
        names += ["back\\slash.txt", "new\nline.txt"]
    return names


@pytest.fixture
def files(dirscry, tmp_path):
    d = tmp_path / "bin"
    contents = {name: f"data of {name!r}\n".encode() * (i + 1)
                for i, name in enumerate(names_for(dirscry))}
    for name, data in contents.items():
        put(d / name, data=data)
    return d, contents


def listing_order(dirscry, d):
    """The paths in the listing's order, as -0 writes them."""
    out = dirscry.run(["*", "-0"], path=[d]).out
    return [os.fsdecode(n) for n in out.split(b"\0")[:-1]]


def base_name(dirscry, path: str) -> str:
    return path.rsplit(dirscry.dirsep, 1)[-1]


@pytest.mark.parametrize("option, tool", [("--md5", "md5sum"), ("--sha1", "sha1sum"),
                                          ("--sha2", "sha256sum")])
def test_gnu_lines_are_read_back_by_the_gnu_tools(dirscry, files, option, tool):
    d, contents = files
    r = dirscry.run(["*", option, "--sums=gnu"], path=[d])
    assert (r.code, r.err) == (0, b"")
    order = listing_order(dirscry, d)
    assert len(order) == len(contents)
    expected = "".join(gnu_line(digest_of(option, contents[base_name(dirscry, p)]), p) for p in order)
    assert r.out == expected.encode()
    checked = subprocess.run([peer(tool), "-c", "-"], input=for_host(dirscry, r.out.decode()),
                             capture_output=True)
    assert checked.returncode == 0, checked
    assert checked.stdout.count(b": OK\n") == len(contents)


def test_bsd_lines_give_every_digest_in_the_tags_order(dirscry, files):
    d, contents = files
    options = ["--crc", "--sha2", "--md5", "--sha1"]
    r = dirscry.run(["*", *options, "--sums=bsd"], path=[d])
    assert (r.code, r.err) == (0, b"")
    by_name = {p: contents[base_name(dirscry, p)] for p in listing_order(dirscry, d)}
    expected = "".join(bsd_line(TAGS[o], digest_of(o, data), p)
                       for p, data in by_name.items() for o in ("--md5", "--sha1", "--sha2", "--crc"))
    assert r.out == expected.encode()
    # sha256sum -c reads its own lines among them.
    sha256 = [l for l in r.out.decode().splitlines(True) if l.lstrip("\\").startswith("SHA256 (")]
    checked = subprocess.run([peer("sha256sum"), "-c", "-"], input=for_host(dirscry, "".join(sha256)),
                             capture_output=True)
    assert (checked.returncode, checked.stdout.count(b": OK\n")) == (0, len(contents)), checked


def test_rhash_reads_the_bsd_lines(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("rhash runs on the host, which cannot open the Windows names")
    d = tmp_path / "bin"
    for name in ("a.txt", "two words.bin"):
        put(d / name, data=name.encode() * 100)
    r = dirscry.run(["*", "--crc", "--md5", "--sha1", "--sha2", "--sums=bsd"], path=[d])
    (tmp_path / "sums.bsd").write_bytes(r.out)
    checked = subprocess.run([peer("rhash"), "-c", str(tmp_path / "sums.bsd")], capture_output=True)
    assert checked.returncode == 0, checked
    assert b"Everything OK" in checked.stdout


def test_a_file_that_cannot_be_read_has_no_line_and_its_error_goes_to_standard_error(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("a dangling link is a Linux fixture")
    d = tmp_path / "bin"
    put(d / "a.txt", data=b"abc")
    os.symlink(tmp_path / "nowhere", d / "b.txt")
    r = dirscry.run(["*", "--sha2", "--sums=gnu"], path=[d])
    assert r.code == 0
    assert r.out == gnu_line(hashlib.sha256(b"abc").hexdigest(), str(d / "a.txt")).encode()
    assert b"Errors: 1" in r.err and b"Cannot calculate the SHA-2 hash" in r.err


WRITERS = [["sha256sum"], ["sha256sum", "--tag"], ["md5sum"],
           ["rhash", "--bsd", "--crc32", "--md5", "--sha1", "--sha256"]]


@pytest.mark.parametrize("writer", WRITERS, ids=" ".join)
def test_check_reads_what_the_checksum_tools_write(dirscry, tmp_path, writer):
    tool = peer(writer[0])
    d = tmp_path / "files"
    names = ["plain.txt", "two words.txt", "changed.bin", "missing.bin"]
    for name in names:
        put(d / name, data=name.encode() * 50)
    sums = subprocess.run([tool, *writer[1:], *names], cwd=d, capture_output=True, check=True).stdout
    (d / "sums.txt").write_bytes(sums + b"not a checksum line\n")
    put(d / "changed.bin", data=b"x" + b"changed.bin" * 50)
    (d / "missing.bin").unlink()

    r = dirscry.run(["--check=sums.txt"], cwd=d)
    assert r.code == 1
    assert r.lines == ["plain.txt: OK", "two words.txt: OK", "changed.bin: FAILED",
                       "missing.bin: FAILED open or read"]
    digests = 4 if writer[0] == "rhash" else 1  # every line of the changed file fails
    errors = r.err.decode().replace("\r\n", "\n").splitlines()
    assert errors[0].startswith("dirscry: missing.bin: ") and len(errors[0]) > 22
    assert errors[1:] == [
        "dirscry: WARNING: 1 line is improperly formatted",
        "dirscry: WARNING: 1 listed file could not be read",
        "dirscry: WARNING: %d computed checksum%s did NOT match" % (digests, "s" if digests > 1 else ""),
    ]
    # Only the failures with -q; everything verified gives 0 and no warning.
    assert dirscry.run(["--check=sums.txt", "-q"], cwd=d).lines == [
        "changed.bin: FAILED", "missing.bin: FAILED open or read"]
    good = b"".join(l for l in sums.splitlines(True) if b"plain" in l)
    r = dirscry.run(["--check=-"], cwd=d, stdin=good)
    assert (r.code, r.lines, r.err) == (0, ["plain.txt: OK"], b"")


def test_windows_names_with_backslashes_in_a_checksum_file(dirscry, tmp_path):
    # One line as a Windows tool writes it, one escaped as the GNU tools write
    # it. On Windows both name files in "sub"; on Linux the backslash is part
    # of each name.
    d = tmp_path / "files"
    data = {"a.txt": b"first", "b.txt": b"second"}
    for name, content in data.items():
        put(d / ("sub/" + name if dirscry.is_windows else "sub\\" + name), data=content)
    sha = {n: hashlib.sha256(c).hexdigest() for n, c in data.items()}
    text = f"{sha['a.txt']}  sub\\a.txt\n\\{sha['b.txt']}  sub\\\\b.txt\n"
    (d / "sums.txt").write_text(text, newline="")
    r = dirscry.run(["--check=sums.txt"], cwd=d)
    assert (r.code, r.lines, r.err) == (0, ["sub\\a.txt: OK", "sub\\b.txt: OK"], b"")
    # What --sums writes for a Windows path is read back the same way.
    listed = dirscry.run(["*", "--sha2", "--sums=gnu"], path=[d / ("sub" if dirscry.is_windows else ".")])
    (d / "again.txt").write_bytes(listed.out)
    r = dirscry.run(["--check=again.txt", "--check=sums.txt"], cwd=d)
    assert r.code == 0 and r.lines[-2:] == ["sub\\a.txt: OK", "sub\\b.txt: OK"]
    assert len(r.lines) == len(listed.out.splitlines()) + 2


def executable(path):
    put(path, data=b"#!/bin/sh\n# " + path.name.encode() + b"\n")
    os.chmod(path, 0o755)
    return path


def test_a_baseline_tells_what_changed_on_path(dirscry, tmp_path):
    local, usr, here = tmp_path / "local", tmp_path / "usr", tmp_path / "here"
    for d in (local, usr, here):
        d.mkdir()
    exe = (lambda n: n + ".exe") if dirscry.is_windows else (lambda n: n)
    for name in ("gone", "stays", "tool"):
        executable(usr / exe(name))
    put(usr / "notes.txt", data=b"not a command")
    base = dirscry.run(["*", "-x", "--sha2", "--json"], path=[local, usr], cwd=here)
    assert base.code == 0
    (here / "baseline.json").write_bytes(base.out)

    put(usr / exe("stays"), data=b"#!/bin/sh\n# changed\n")
    (usr / exe("gone")).unlink()
    executable(usr / exe("fresh"))
    executable(local / exe("tool"))  # ahead in PATH: it runs now
    P = dirscry.path
    r = dirscry.run(["--check=baseline.json"], path=[local, usr], cwd=here)
    assert r.code == 1
    assert r.lines == [
        f"{P(usr / exe('gone'))}: FAILED open or read",
        f"{P(usr / exe('stays'))}: FAILED",
        f"{P(usr / exe('tool'))}: OK",
        f"{P(local / exe('tool'))}: new",
        f"{P(usr / exe('fresh'))}: new",
        f"{P(usr / exe('gone'))}: gone",
        f"{exe('tool')}: now {P(local / exe('tool'))}, was {P(usr / exe('tool'))}",
    ]

    # The same facts as check records, and a summary that counts them.
    r = dirscry.run(["--check=baseline.json", "--json"], path=[local, usr], cwd=here)
    assert r.code == 1
    records = [json.loads(line) for line in r.out.splitlines()]
    assert {o["type"] for o in records[:-1]} == {"check"} and records[-1]["type"] == "summary"
    checks = [o["data"] for o in records[:-1]]
    assert [(c["status"], c["path"]["text"]) for c in checks] == [
        ("unreadable", P(usr / exe("gone"))), ("failed", P(usr / exe("stays"))),
        ("ok", P(usr / exe("tool"))), ("new", P(local / exe("tool"))),
        ("new", P(usr / exe("fresh"))), ("gone", P(usr / exe("gone"))),
        ("winner", P(local / exe("tool")))]
    assert all(c["source"] == {"text": "baseline.json"} for c in checks)
    assert checks[-1]["name"] == {"text": exe("tool")} and checks[-1]["was"] == {"text": P(usr / exe("tool"))}
    stays = (usr / exe("stays")).read_bytes()
    assert checks[1]["digests"] == [{"algorithm": "sha256", "expected": checks[1]["digests"][0]["expected"],
                                     "actual": hashlib.sha256(stays).hexdigest(), "ok": False}]
    assert checks[0]["reason"] and checks[0]["digests"][0]["actual"] is None
    summary = records[-1]["data"]
    assert {k: v for k, v in summary.items() if k != "elapsed_ms"} == {
        "files": 3, "errors": 0, "ok": 1, "failed": 1, "mismatches": 1, "unreadable": 1,
        "improper_lines": 0, "new": 2, "gone": 1, "winners": 1}


def test_a_baseline_without_changes_verifies(dirscry, tmp_path):
    d = tmp_path / "bin"
    put(d / "a.dll", data=b"one")
    put(d / "b.dll", data=b"two")
    base = dirscry.run(["*.dll", "--md5", "--crc", "--json", f"--dir={d}"], cwd=tmp_path)
    (tmp_path / "base.json").write_bytes(base.out)
    r = dirscry.run(["--check=base.json"], cwd=tmp_path)
    assert (r.code, r.lines, r.err) == (0, [f"{dirscry.path(d / n)}: OK" for n in ("a.dll", "b.dll")], b"")
    # The query is the one --dir gave, whatever PATH holds now.
    put(d / "c.dll", data=b"three")
    r = dirscry.run(["--check=base.json", "-q"], path=[], cwd=tmp_path)
    assert (r.code, r.lines) == (0, [f"{dirscry.path(d / 'c.dll')}: new"])


@pytest.mark.parametrize("args, message", [
    (["*", "--sums=gnu"], 'The option "--sums=gnu" needs exactly one of "--md5", "--sha1" and "--sha2".'),
    (["*", "--sums=gnu", "--md5", "--sha1"], 'The option "--sums=gnu" needs exactly one of'),
    (["*", "--sums=gnu", "--crc", "--sha2"], 'The option "--sums=gnu" needs exactly one of'),
    (["*", "--sums=bsd"], 'The option "--sums" needs a digest: "--crc", "--md5", "--sha1" or "--sha2".'),
    (["*", "--sums=tag", "--md5"], 'Invalid value for "--sums" option: tag'),
    (["*", "--sums=bsd", "--md5", "--json"], 'The options "--json" and "--sums" cannot be used together.'),
    (["*", "-0", "--sums=bsd", "--md5"], 'The options "-0" and "--sums" cannot be used together.'),
    (["-ld", "--sums=bsd", "--md5"], 'The options "--sums" and "-ld" cannot be used together.'),
    (["--check=sums.txt", "*"], 'The option "--check" takes no file name/mask: *'),
    (["--check=sums.txt", "-x"], 'The options "--check" and "-x" cannot be used together.'),
    (["--check=sums.txt", "--sha2"], 'The options "--check" and "--sha2" cannot be used together.'),
    (["--check=sums.txt", "--sums=gnu"], 'The options "--check" and "--sums" cannot be used together.'),
    (["--check=missing.txt"], 'Cannot read the checksum file "missing.txt": '),
    (["--check=sums.txt", "--check=words.txt"], 'No properly formatted checksum lines in "words.txt".'),
    (["--check=sub"], 'Cannot read the checksum file "sub": '),
])
def test_misuse_is_a_command_line_error(dirscry, tmp_path, args, message):
    put(tmp_path / "sums.txt", data=b"%s  sums.txt\n" % (b"0" * 64))
    put(tmp_path / "words.txt", data=b"no checksum here\n\n")
    (tmp_path / "sub").mkdir()
    r = dirscry.run(args, path=[tmp_path], cwd=tmp_path)
    assert (r.code, r.out) == (2, b"")
    assert r.err.decode().startswith(message), r.err
    assert b"Try " in r.err  # the usage hint of every command-line error


def test_help_and_manual_page_show_the_options(dirscry, tmp_path):
    help_text = " ".join(dirscry.run(["--help"], cwd=tmp_path).text.split())
    assert "--sums=FORM Write the digests that --crc, --md5, --sha1 and --sha2 ask for" in help_text
    assert "--check=FILE Verify the files that checksum file FILE names" in help_text
    assert f'E.g.: {dirscry.exe_name} --check=baseline.json' in help_text
    man = dirscry.run(["--generate=man"], cwd=tmp_path).text
    assert "\\fB\\-\\-sums\\fR=\\fIFORM\\fR" in man and "\\fB\\-\\-check\\fR=\\fIFILE\\fR" in man

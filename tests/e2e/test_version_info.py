"""The version block (-vi) under executables: PE files built here byte by
byte, broken ones, and Wine's own DLLs, whose blocks the Windows build (Wine's
version API) and the Linux build (our PE reader) must print alike."""

from __future__ import annotations

import json
import os
import pathlib
import random
import shutil
import struct
import subprocess

import pytest

from search_fixtures import console_output, fg_bg, line_runs

INDENT = " " * 7
WINE_DLLS = pathlib.Path("/usr/lib/x86_64-linux-gnu/wine/x86_64-windows")
VERSION_EXTS = {"exe", "dll", "bpl", "ocx", "tlb", "sys", "cpl", "scr", "rs", "rll", "mui",
                "drv", "ax", "acm"}


# --- version resources and PE files -------------------------------------------

def _u16(text: str) -> bytes:
    return text.encode("utf-16-le") + b"\0\0"


def _pad4(b: bytearray) -> None:
    b.extend(b"\0" * (-len(b) % 4))


def node(key: str, value: bytes = b"", vtype: int = 0, children=(), value_length=None) -> bytes:
    out = bytearray(6) + _u16(key)
    _pad4(out)
    out += value
    for child in children:
        _pad4(out)
        out += child
    if value_length is None:
        value_length = len(value) // 2 if vtype == 1 else len(value)
    struct.pack_into("<HHH", out, 0, len(out), value_length, vtype)
    return bytes(out)


def version_block(translations, tables, fixed=True) -> bytes:
    """translations: [(language, code page)]; tables: {key: {name: value}}."""
    fixed_info = struct.pack("<13I", 0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0x50006, 0x70008,
                             0x3F, 0, 0x40004, 2, 0, 0, 0)
    children = []
    if tables:
        children.append(node("StringFileInfo", vtype=1, children=[
            node(key, vtype=1, children=[node(n, _u16(v), 1) for n, v in strings.items()])
            for key, strings in tables.items()]))
    table = b"".join(struct.pack("<HH", lang, cp) for lang, cp in translations)
    children.append(node("VarFileInfo", vtype=1, children=[node("Translation", table)]))
    return node("VS_VERSION_INFO", fixed_info if fixed else b"", 0, children)


def pe_file(block: bytes = b"", pe32plus: bool = True, language: int = 0x0409) -> bytes:
    """A PE image whose one section, .rsrc, holds RT_VERSION -> 1 -> language."""
    opt_size = 240 if pe32plus else 224
    pe_at, rva, falign = 0x80, 0x1000, 0x200
    sections_at = pe_at + 24 + opt_size
    raw_at = (sections_at + 40 + falign - 1) // falign * falign
    rsrc = bytearray()
    for ident, target in ((16, 0x80000000 | 24), (1, 0x80000000 | 48), (language, 72)):
        rsrc += struct.pack("<IIHHHHII", 0, 0, 0, 0, 0, 1, ident, target)
    rsrc += struct.pack("<IIII", rva + 88, len(block), 0, 0) + block
    virtual_size = len(rsrc)
    rsrc += b"\0" * (-len(rsrc) % falign)

    head = bytearray(raw_at)
    head[0:2] = b"MZ"
    struct.pack_into("<I", head, 0x3C, pe_at)
    head[pe_at:pe_at + 4] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", head, pe_at + 4, 0x8664 if pe32plus else 0x14C, 1, 0, 0, 0,
                     opt_size, 0x2022 if pe32plus else 0x2102)
    o = pe_at + 24
    struct.pack_into("<H", head, o, 0x20B if pe32plus else 0x10B)
    struct.pack_into("<I", head, o + 8, len(rsrc))
    if pe32plus:
        struct.pack_into("<Q", head, o + 24, 0x180000000)
    else:
        struct.pack_into("<II", head, o + 24, rva, 0x10000000)
    struct.pack_into("<IIHHHHHHIII", head, o + 32, 0x1000, falign, 6, 0, 0, 0, 6, 0, 0,
                     rva + (virtual_size + 0xFFF) // 0x1000 * 0x1000, raw_at)
    struct.pack_into("<H", head, o + 68, 3)
    count_at = o + (108 if pe32plus else 92)
    struct.pack_into("<I", head, count_at, 16)
    if block:
        struct.pack_into("<II", head, count_at + 4 + 16, rva, virtual_size)
    head[sections_at:sections_at + 8] = b".rsrc\0\0\0"
    struct.pack_into("<IIII", head, sections_at + 8, virtual_size, rva, len(rsrc), raw_at)
    struct.pack_into("<I", head, sections_at + 36, 0x40000040)
    return bytes(head + rsrc)


ENGLISH = {
    "ProductName": "Example\u00ae",
    "ProductVersion": "5.6",
    "FileVersion": "1.2.3.4",
    "FileDescription": "Example library",
    "OriginalFilename": "example.dll",
    "CompanyName": "Example Software",
    "LegalCopyright": "Copyright \u00a9 2024 Example",
    "Comments": "made here   ",
}
POLISH = {"ProductName": "Przyk\u0142ad", "CompanyName": "Przyk\u0142adowa Sp\u00f3\u0142ka"}
TWO = version_block([(0x0415, 1250), (0x0409, 1200)], {"041504e2": POLISH, "040904b0": ENGLISH})

ENGLISH_BLOCK = [
    INDENT + "ProductName: Example\u00ae",
    INDENT + "ProductVersion: 5.6",
    INDENT + "FileVersion: 1.2.3.4",
    INDENT + "FileDescription: Example library",
    INDENT + "OriginalFileName: example.dll",
    INDENT + "InternalName: ",
    INDENT + "CompanyName: Example Software",
    INDENT + "LegalCopyright: Copyright \u00a9 2024 Example",
    INDENT + "Comments: made here",
]
POLISH_BLOCK = [
    INDENT + "ProductName: Przyk\u0142ad",
    INDENT + "ProductVersion: ",
    INDENT + "FileVersion: ",
    INDENT + "FileDescription: ",
    INDENT + "OriginalFileName: ",
    INDENT + "InternalName: ",
    INDENT + "CompanyName: Przyk\u0142adowa Sp\u00f3\u0142ka",
    INDENT + "LegalCopyright:",
]


def blocks(result) -> dict[str, list[str]]:
    """File name -> the indented lines printed under its line."""
    out: dict[str, list[str]] = {}
    current = None
    for line in result.lines:
        if line.startswith(INDENT):
            assert current is not None, line
            out[current].append(line)
        else:
            current = line.replace("\\", "/").rsplit("/", 1)[-1]
            assert current not in out, "listed twice: " + current
            out[current] = []
    return out


# --- the tests ----------------------------------------------------------------

def test_block_under_executables_only(dirscry, tmp_path):
    polish_only = version_block([(0x0415, 1250)], {"041504e2": POLISH})
    bin_dir = dirscry.make_tree(tmp_path, {
        "bin/lib.dll": pe_file(TWO, pe32plus=True),
        "bin/old.EXE": pe_file(TWO, pe32plus=False),
        "bin/lib.txt": pe_file(TWO),
        "bin/pl.ocx": pe_file(polish_only, pe32plus=False, language=0x0415),
        "bin/plain.exe": pe_file(),
        "bin/nofixed.acm": pe_file(version_block([(0x0409, 1200)], {"040904b0": ENGLISH}, fixed=False)),
        "bin/notable.sys": pe_file(version_block([], {"040904b0": ENGLISH})),
    }) / "bin"
    r = dirscry.run(["*", "-vi"], path=[bin_dir])
    assert r.code == 0
    assert "" not in r.lines  # no empty line for a file without a block
    assert blocks(r) == {
        "lib.dll": ENGLISH_BLOCK,
        "old.EXE": ENGLISH_BLOCK,
        "lib.txt": [],
        "pl.ocx": POLISH_BLOCK,
        "plain.exe": [],
        "nofixed.acm": ENGLISH_BLOCK,
        "notable.sys": [],
    }
    # The signs and letters arrive as UTF-8, each exactly once encoded.
    assert b"Example\xc2\xae\r\n" in r.out or b"Example\xc2\xae\n" in r.out
    assert b"\xc2\xc2" not in r.out


def _broken_files() -> dict[str, bytes]:
    good = pe_file(TWO)
    files = {"good.dll": good}
    for n in (0, 1, 2, 63, 64, 100, 0x80 + 4, 0x200, 0x200 + 60, len(good) - 600):
        files[f"cut{n}.dll"] = good[:n]

    def patched(offset: int, fmt: str, value: int) -> bytes:
        b = bytearray(good)
        struct.pack_into(fmt, b, offset, value)
        return bytes(b)

    rs = 0x200  # the resource section's file offset
    files.update({
        "lfanew.dll": patched(0x3C, "<I", 0xFFFFFFF0),
        "sections.dll": patched(0x80 + 6, "<H", 0xFFFF),
        "selfloop.dll": patched(rs + 20, "<I", 0x80000000),
        "backloop.dll": patched(rs + 24 + 20, "<I", 0x80000000),
        "entries.dll": patched(rs + 12, "<I", 0xFFFFFFFF),
        "datasize.dll": patched(rs + 72 + 4, "<I", 0xFFFFFFFF),
        "datarva.dll": patched(rs + 72, "<I", 0x7FFFFFFF),
        "rootlen.dll": patched(rs + 88, "<H", 0),
        "childlen.dll": patched(rs + 88 + 92, "<H", 0),
        "text.exe": b"#!/bin/sh\necho this is no program\n",
    })
    return files


def test_broken_files_give_no_block_and_stop_nothing(dirscry, tmp_path):
    files = _broken_files()
    bin_dir = dirscry.make_tree(tmp_path, {"bin/" + k: v for k, v in files.items()}) / "bin"
    r = dirscry.run(["*", "-vi"], path=[bin_dir], timeout=120)
    assert r.code == 0
    shown = blocks(r)
    assert sorted(shown) == sorted(files)
    assert shown["good.dll"] == ENGLISH_BLOCK
    assert {k: v for k, v in shown.items() if v and k != "good.dll"} == {}


def test_randomly_damaged_files_never_stop_the_listing(dirscry, tmp_path):
    """Thousands of damaged copies of good files, in one run: each is listed,
    and a block, where one is printed, keeps its shape. On Windows this also
    shows that no damaged file reaches the system's loader (which would
    crash on some)."""
    rng = random.Random(20240607)
    goods = [pe_file(TWO, pe32plus=True), pe_file(TWO, pe32plus=False),
             pe_file(version_block([(0x0409, 1200)], {"040904b0": ENGLISH}, fixed=False))]
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for i in range(1000):
        b = bytearray(rng.choice(goods))
        for _ in range(rng.randint(1, 5)):
            k = rng.choice([rng.randrange(0x80, 0x200), rng.randrange(0x200, 0x260),
                            rng.randrange(len(b))])
            if rng.random() < 0.3:
                b[k:k + 4] = rng.choice([b"\xff\xff\xff\xff", b"\0\0\0\x80", b"\0\0\0\0",
                                         bytes(rng.randrange(256) for _ in range(4))])
            else:
                b[k] = rng.randrange(256)
        if rng.random() < 0.1:
            del b[rng.randrange(len(b)):]
        (bin_dir / f"m{i:04}.dll").write_bytes(bytes(b))
    r = dirscry.run(["*", "-vi"], path=[bin_dir], timeout=300)
    assert r.code == 0
    shown = blocks(r)
    assert len(shown) == 1000
    labels = ["ProductName", "ProductVersion", "FileVersion", "FileDescription",
              "OriginalFileName", "InternalName", "CompanyName", "LegalCopyright"]
    for name, lines in shown.items():
        if lines:
            assert [l[len(INDENT):].split(":", 1)[0] for l in lines[:8]] == labels, name


def test_highlight_strings_are_marked_inside_the_block(dirscry, tmp_path):
    bin_dir = dirscry.make_tree(tmp_path, {"bin/lib.dll": pe_file(TWO)}) / "bin"
    r = dirscry.run_console(["*.dll", "-vi", "-hus=software"], path=[bin_dir])
    assert r.code == 0
    lines = line_runs(console_output(dirscry, r.out))
    company = [runs for runs in lines if b"CompanyName" in b"".join(t for _, t in runs)]
    assert len(company) == 1
    # White on blue, letter case ignored.
    assert [t for c, t in company[0] if c == fg_bg(15, 9)] == [b"Software"]


def _wine_sample(count: int = 60) -> list[pathlib.Path]:
    if not WINE_DLLS.is_dir():
        pytest.skip("Wine's PE DLLs are not installed")
    files = sorted(p for p in WINE_DLLS.iterdir()
                   if p.is_file() and p.suffix[1:].lower() in VERSION_EXTS)
    step = max(1, len(files) // count)
    return files[::step]


def test_wine_dlls_show_their_own_blocks(dirscry, tmp_path):
    sample = _wine_sample()
    bin_dir = tmp_path / "bin"
    bin_dir.mkdir()
    for f in sample:
        shutil.copyfile(f, bin_dir / f.name)
    r = dirscry.run(["*", "-vi"], path=[bin_dir], timeout=300)
    assert r.code == 0
    shown = blocks(r)
    assert sorted(shown) == sorted(f.name for f in sample)
    with_block = {k: v for k, v in shown.items() if v}
    assert len(with_block) >= len(sample) // 4
    for name, lines in with_block.items():
        labels = [l[len(INDENT):].split(":", 1)[0] for l in lines]
        assert labels[:8] == ["ProductName", "ProductVersion", "FileVersion", "FileDescription",
                              "OriginalFileName", "InternalName", "CompanyName", "LegalCopyright"]
        if name.lower().endswith(".dll"):
            assert lines[4].lower() == (INDENT + "OriginalFileName: " + name).lower()

    if not dirscry.is_windows:
        return
    # The system's own answer for each file, asked of Wine's version API
    # directly (version_oracle.c): the Windows build, which asks the API only
    # once our PE reader found a block, and the Linux build, which has only
    # the reader, must both show exactly the blocks the system gives: a
    # block missed or made up on either side fails, as a value does.
    system = _system_blocks(dirscry, [bin_dir / f.name for f in sample])
    assert any(system.values())
    assert shown == system
    native = pathlib.Path(os.environ.get("DIRSCRY_NATIVE_EXE",
                                         pathlib.Path(__file__).resolve().parents[2] / "build" / "native" / "dirscry"))
    if not native.exists():
        pytest.skip(f"no Linux build at {native} to compare with")
    env = {"PATH": str(bin_dir), "LANG": "C.UTF-8"}
    done = subprocess.run([str(native), "*", "-vi"], env=env, stdout=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=300)
    assert done.returncode == 0
    linux = blocks(type(r)(done.returncode, done.stdout))
    assert linux == system


SHOWN_ALWAYS = ["ProductName", "ProductVersion", "FileVersion", "FileDescription",
                "OriginalFileName", "InternalName", "CompanyName", "LegalCopyright"]
SHOWN_WHEN_SET = ["LegalTrademarks", "PrivateBuild", "SpecialBuild", "Comments"]


def _system_blocks(dirscry, files: list[pathlib.Path]) -> dict[str, list[str]]:
    """File name -> the block -vi shows for what the system's version API
    answers: the last US English translation, else the first; eight strings
    always, four more when set; no block without a whole translation table."""
    oracle = os.environ["DIRSCRY_VERSION_ORACLE"]
    names = "".join(dirscry.path(f) + "\n" for f in files).encode()
    done = subprocess.run([os.fspath(dirscry.wine_run), oracle], input=names,
                          stdout=subprocess.PIPE, timeout=300, check=True)
    answers = [json.loads(line) for line in done.stdout.splitlines()]
    assert [a["file"] for a in answers] == [dirscry.path(f) for f in files]
    out = {}
    for f, a in zip(files, answers):
        keys = a.get("translations") or []
        if not a["block"] or not keys or a["table_bytes"] % 4:
            out[f.name] = []
            continue
        key = ([k for k in keys if k.startswith("0409")] or keys[:1])[-1]
        strings = a["strings"][key]
        lines = [f"{INDENT}{n}: {strings.get(n, '')}" for n in SHOWN_ALWAYS]
        lines += [f"{INDENT}{n}: {strings[n]}" for n in SHOWN_WHEN_SET if strings.get(n)]
        out[f.name] = "\n".join(lines).rstrip("".join(map(chr, range(33)))).split("\n")
    return out

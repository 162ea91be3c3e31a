"""Help, banner and version requests: what they print, their precedence, and
that they never search."""

import re

import pytest

HOME = "https://dirscry.example.org/"


def banner(dirscry):
    os_short = "Win" if dirscry.is_windows else "Linux"
    return [
        f"Dirscry 1.1 [{os_short} 64-bit] (2018.03.19)",
        "Searches for files in the directories specified in the %PATH% environment variable.",
        f"The Dirscry developers, {HOME}",
    ]


def test_help_layout(dirscry, tmp_path):
    r = dirscry.run(["--help"], cwd=tmp_path)
    assert r.code == 0
    lines = r.lines
    exe = dirscry.exe_name
    assert lines[:3] == banner(dirscry)
    assert lines[3] == ""
    assert lines[4].startswith(f"Usage: {exe} FILES [-c] [-n] [-s] [-S] [-dc] [-dw] [-da] [-a] [-vi] [-u] ")
    # The options added to the set the usage line began with follow it, in
    # the order of the help.
    assert lines[4].endswith(" [-h] [-hh] [-V] [-vs] [--home] [-j=N] [--generate=KIND] [--color=WHEN]"
                             " [--json] [-0] [--sums=FORM] [--check=FILE] [--var=NAME] [--dir=DIR]"
                             " [--depth=N] [-q] [-x] [--conflicts] [--path-check] [--explain]")
    # The category headings, in this order, each after an empty line but the first.
    headings = ["Main options:", "Sorting:", "Highlighting:", "Checksum & hash:", "More options:",
                "Information:"]
    positions = [lines.index(h) for h in headings]
    assert positions == sorted(positions)
    assert all(lines[p - 1] == "" for p in positions[1:])
    # Two columns: short forms, long forms from column 9, help from column 31,
    # wrapped at 102 with a hanging indent of 30.
    start = lines.index("  -ld,  --list-dirs           List directories specified in the %PATH% "
                        "and exit. You can sort list of ")
    assert lines[start + 1:start + 3] == [
        " " * 30 + 'directories with "-sb" switch in ascending ("-sd=a") or descending ("-',
        " " * 30 + 'sd=d") order.',
    ]
    assert "  -c,   --current-dir         Also searches for files in the current directory." in lines
    lm = lines.index("  -lm,  --limit=n|X|fX|lX     File count limit:")
    assert lines[lm + 1] == " " * 32 + "n | none - no limit (show all files). Default."
    assert '  -sl,  --list-separator=STR  List separator. Default: " | "' in lines
    assert "  -err, --show-errors=1|0     Display errors. 1 - enabled, 0 - disabled. Default: 1" in lines
    assert "    --crc   Calculate CRC32 checksums of found files." in lines
    assert "       --home           Opens program home page in the default browser." in lines
    assert max(len(line) for line in lines if line.startswith("  -")) <= 102
    # Each category measures its own columns, capped at 30: "-husc" runs past
    # the cap and its help follows at once; a first line keeps its trailing
    # blank, so "Default: " wraps alone before its "1".
    pad = " " * 32
    # The options beyond the classic set have a category of their own before
    # "Information:"; their tests check its lines.
    section = lines[lines.index("Sorting:"):lines.index("File attributes:") - 1]
    if "More options:" in section:
        section = section[:section.index("More options:")] + section[section.index("Information:"):]
    assert section == [
        "Sorting:",
        "  -sb, --sort-by=[COL]       Sort results by specified column. Available values:",
        pad + "name - Sort results by file name. Default.",
        pad + "size - Sort results by file size.",
        pad + "dc - Sort results by file creation date.",
        pad + "dw - Sort results by file last write date.",
        pad + "da - Sort results by file last access date.",
        pad + "none - Do not sort results.",
        '  -sd, --sort-direction=a|d  Sorting order. The "-sb" switch should be specified. '
        "Available values:",
        pad + "a | Ascending - Sort results in ascending order. Default.",
        pad + "d | Descending - Sort results in descending order.",
        "",
        "Highlighting:",
        "  -hus,  --highlight-str=STR    Highlight string specified by the user.",
        "  -hus2, --highlight-str2=STR   Highlight string specified by the user.",
        "  -husc, --highlight-str-cs=[1|0]  Take into account (or not) the character size when "
        "highlighting ",
        pad + "the text provided by the user. 1 - enabled, 0 - disabled. Default: 0",
        "  -hn,   --highlight-none       Don't highlight any files.",
        "  -he,   --highlight-exe=1|0    Highlight executable files - EXE. 1 - enabled, "
        "0 - disabled. Default: ",
        pad + "1",
        "  -hd,   --highlight-dll=1|0    Highlight DLL libraries. 1 - enabled, 0 - disabled. Default: 1",
        "  -hb,   --highlight-bat=1|0    Highlight batch scripts - BAT. 1 - enabled, 0 - disabled. "
        "Default: 1",
        "  -hc,   --highlight-cmd=1|0    Highlight CMD scripts. 1 - enabled, 0 - disabled. Default: 1",
        "  -hp,   --highlight-bpl=1|0    Highlight BPL libraries. 1 - enabled, 0 - disabled. Default: 1",
        "",
        "Checksum & hash:",
        "    --crc   Calculate CRC32 checksums of found files.",
        "    --md5   Calculate MD5 hash of found files.",
        "    --sha1  Calculate SHA-1 hash of found files.",
        "    --sha2  Calculate SHA-2-256 hash of found files.",
        "",
        "Information:",
        "  -h,  --help           Show this help.",
        "  -hh, --help-online    Online help.",
        "  -V,  --version        Show application name and version.",
        "  -vs, --version-short  Show only the version number and exit.",
        "       --home           Opens program home page in the default browser.",
    ]
    # The hidden option never shows.
    assert not any("-?" in line for line in lines)
    # Legend and examples close the help.
    assert lines[-17:] == [
        "-" * 80,
        "File attributes:",
        "  H - hidden          S - system",
        "  R - read only       A - archive",
        "  L - symbolic link   C - compressed",
        "  E - encrypted",
        "-" * 80,
        "Examples:",
        "",
        "Show all files from directories listed in the %PATH% environment variable:",
        f"  {exe} *",
        "",
        "Show the first 10 EXE and/or DLL files from directories listed in the %PATH% environment variable:",
        f"  {exe} *.exe *.dll -lm 10",
        "",
        "Display VersionInfo block from the msvcrt.dll file and calculate its CRC32 cheksum:",
        f"  {exe} msvcrt.dll -vi --crc",
    ]
    assert r.out.endswith(b"--crc\r\n" if dirscry.is_windows else b"--crc\n")


def test_more_options_line_up(dirscry, tmp_path):
    # The section measures its own option column: every help text starts in
    # it, wrapped lines too, and the extra lines (value lists, examples) two
    # columns further in, so that no long form pushes its help out of line.
    lines = dirscry.run(["--help"], cwd=tmp_path).lines
    section = lines[lines.index("More options:") + 1:lines.index("Information:") - 1]
    option_line = re.compile(r"(  -\S+, --\S+|      --\S+|  -\S+)  +")
    columns = {option_line.match(l).end() for l in section if option_line.match(l)}
    assert len(columns) == 1, columns
    column = columns.pop()
    for line in section:
        assert len(line) <= 102, line
        if not option_line.match(line):
            indent = len(line) - len(line.lstrip(" "))
            assert indent == column or indent >= column + 2, line  # a value's text may go further in
    color = next(i for i, l in enumerate(section) if l.startswith("      --color="))
    assert section[color:color + 6] == [
        "      --color=WHEN".ljust(column) + "When to colour the output:",
        " " * (column + 2) + "auto - on a console or terminal, unless NO_COLOR is set",
        " " * (column + 6) + "or TERM=dumb. Default.",
        " " * (column + 2) + "always - also to a pipe or file; control bytes in names",
        " " * (column + 6) + "then show as \\xHH, as on a terminal.",
        " " * (column + 2) + "never - no colours.",
    ]


@pytest.mark.parametrize("args", [[], ["-h"], ["/h"], ["-?"], ["--help", "-V"], ["-V", "-h"],
                                  ["-h", "-of=bad", "--nope", "-lm"]])
def test_every_help_request_prints_the_same_help(dirscry, tmp_path, args):
    if args == ["/h"] and not dirscry.is_windows:
        pytest.skip('"/" begins options on Windows only')
    reference = dirscry.run(["--help"], cwd=tmp_path)
    r = dirscry.run(args, cwd=tmp_path)
    assert (r.code, r.out) == (0, reference.out)


def test_the_option_prefixes_the_help_names(dirscry, tmp_path):
    r = dirscry.run(["--help"], cwd=tmp_path)
    signs = '"-" or "/" sign' if dirscry.is_windows else '"-" sign'
    assert f"All parameters that do not start with the {signs} are treated as file names/masks." in r.lines


def test_banner_and_versions(dirscry, tmp_path):
    r = dirscry.run(["-V"], cwd=tmp_path)
    assert (r.code, r.lines) == (0, banner(dirscry))
    assert dirscry.run(["--version", "-lm=bad", "--nope"], cwd=tmp_path).lines == banner(dirscry)
    for args in (["-vs"], ["--version-short"], ["-vs", "-h", "-V", "--home", "-x", "-lm", "*.exe"]):
        r = dirscry.run(args, cwd=tmp_path)
        assert (r.code, r.out) == (0, b"1.1"), args


def test_requests_never_search(dirscry, tmp_path):
    # Names no help text holds (the help names tool.exe in an example).
    tree = dirscry.make_tree(tmp_path, {"bin/zqprobe.exe": b"MZ", "bin/other.txt": b"x"})
    for args in (["-h", "*"], ["-V", "*"], ["-vs", "*"], ["*", "-u", "-y"]):
        r = dirscry.run(args, path=[tree / "bin"], cwd=tree)
        assert b"zqprobe.exe" not in r.out, args
        assert b"other.txt" not in r.out, args
        assert b"No files found" not in r.out + r.err, args

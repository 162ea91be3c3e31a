"""The -ld action: PATH's entries as they stand, numbered, sorted and coloured."""

import pytest

from search_fixtures import DEFAULT, console_output, fg_bg, line_runs

YELLOW, HIGHLIGHT, HIGHLIGHT2, DIM = fg_bg(14), fg_bg(15, 9), fg_bg(0, 10), fg_bg(8)


def test_entries_as_they_stand(dirscry, tmp_path):
    tree = dirscry.make_tree(tmp_path, {"one/": None, "two/": None})
    one, two = dirscry.path(tree / "one"), dirscry.path(tree / "two")
    # Empty pieces become empty lines, duplicates stay, -c changes nothing,
    # entries that name no directory are listed too.
    path = [tree / "one", "", "  ", tree / "two", tree / "one", "no such dir"]
    r = dirscry.run(["-ld", "-c"], path=path, cwd=tree)
    assert (r.code, r.lines) == (0, [one, "", "", two, one, "no such dir"])
    # A trailing separator gives no last empty entry.
    r = dirscry.run(["--list-dirs"], path=dirscry.path_value([tree / "one"]) + dirscry.sep, cwd=tree)
    assert r.lines == [one]


def test_numbers_and_empty_pieces(dirscry, tmp_path):
    r = dirscry.run(["-ld", "-n"], path=["a", "", "b"], cwd=tmp_path)
    assert r.lines == [" 1.  a", " 2.  ", " 3.  b"]


def test_no_path_lists_nothing(dirscry, tmp_path):
    for path in (None, ""):
        r = dirscry.run(["-ld", "-n"], path=path, cwd=tmp_path)
        assert (r.code, r.out) == (0, b""), path


@pytest.mark.parametrize("args,expected,messages", [
    (["-sb"], ["", "Apple", "banana", "cherry"], []),
    (["-sb=size", "-sd=d"], ["cherry", "banana", "Apple", ""], []),
    (["-sb=dw", "-sd", "descending"], ["cherry", "banana", "Apple", ""], []),
    (["-sb=none", "-sd=d"], ["banana", "", "cherry", "Apple"],
     ['Hint: Option "-sd" will not be used. Not specified column to sort in the "-sb" option.']),
])
def test_sorted_by_name_whatever_the_column(dirscry, tmp_path, args, expected, messages):
    r = dirscry.run(["-ld", *args], path=["banana", "", "cherry", "Apple"], cwd=tmp_path)
    assert (r.code, r.lines, r.err_lines) == (0, expected, messages)


def test_five_thousand_entries(dirscry, tmp_path):
    # Short names keep the value within Windows' 32,767-character limit.
    entries = []
    for i in range(5000):
        entries.append("" if i % 10 == 8 else f"d{i % 700}")
    r = dirscry.run(["-ld", "-n"], path=entries, cwd=tmp_path)
    assert r.code == 0
    lines = r.lines
    assert len(lines) == 5000

    def grouped(n):
        return f"{n:,}".replace(",", " ")

    assert lines == [f"{grouped(i + 1):>2}.  {e}" for i, e in enumerate(entries)]
    assert lines[0] == " 1.  d0"
    assert lines[998] == "999.  "
    assert lines[999] == "1 000.  d299"
    assert lines[4999] == "5 000.  d99"


def test_colours_on_a_terminal(dirscry, tmp_path):
    if dirscry.is_windows:
        # The system directory is the Windows directory there (Wine's C:\windows).
        path = ["C:\\windows\\system32", "c:\\WINDOWS", "Z:\\opt\\tools", "", "Z:\\home\\x\\Tools"]
    else:
        path = ["/usr/bin", "/USR/local/bin", "/opt/tools", "", "/home/x/Tools"]
    r = dirscry.run_console(["-ld", "-n", "-hus=tools"], path=path, cwd=tmp_path)
    assert r.code == 0
    sep = dirscry.dirsep.encode()
    opt, home = path[2].encode()[:-5], path[4].encode()[:-5]
    # On Windows the first two pieces come from the system PATH (Wine's has
    # both), so -n marks where each comes from, dark grey after the line.
    mark = (lambda text: [(DIM, b"  [" + text + b"]")]) if dirscry.is_windows else (lambda text: [])
    system, mine = mark(b"from the system PATH"), mark(b"this process only")
    # Inside the system directory: yellow, whatever the case; the highlight,
    # white on blue, letter case ignored.
    assert line_runs(console_output(dirscry, r.out)) == [
        [(YELLOW, b" 1.  " + path[0].encode())] + system,
        [(YELLOW, b" 2.  " + path[1].encode())] + system,
        [(DEFAULT, b" 3.  " + opt), (HIGHLIGHT, b"tools")] + mine,
        [(DEFAULT, b" 4.  ")] + mine,
        [(DEFAULT, b" 5.  " + home), (HIGHLIGHT, b"Tools")] + mine,
    ]
    exact = dirscry.run_console(["-ld", "-hus=tools", "-husc", "-hus2=x"], path=path[2:], cwd=tmp_path)
    assert line_runs(console_output(dirscry, exact.out)) == [
        [(DEFAULT, opt), (HIGHLIGHT, b"tools")],
        [],
        [(DEFAULT, home[:-2]), (HIGHLIGHT2, b"x"), (DEFAULT, sep + b"Tools")],
    ]
    if dirscry.is_windows:
        return
    # The bytes themselves on Linux.
    assert r.out.decode().split("\n") == [
        "\x1b[93;49m 1.  /usr/bin\x1b[0m",
        "\x1b[93;49m 2.  /USR/local/bin\x1b[0m",
        " 3.  /opt/\x1b[97;104mtools\x1b[0m",
        " 4.  ",
        " 5.  /home/x/\x1b[97;104mTools\x1b[0m",
        "",
    ]
    assert exact.out.decode().split("\n") == [
        "/opt/\x1b[97;104mtools\x1b[0m",
        "",
        "/home/\x1b[30;102mx\x1b[0m/Tools",
        "",
    ]


def test_no_escape_byte_without_a_terminal(dirscry, tmp_path):
    r = dirscry.run(["-ld", "-n", "-hus=bin", "-hus2=usr"], path=["/usr/bin", "/opt/bin"], cwd=tmp_path)
    assert r.code == 0
    assert r.lines == [" 1.  /usr/bin", " 2.  /opt/bin"]
    assert b"\x1b" not in r.out


def test_non_ascii_entries_arrive_intact(dirscry, tmp_path):
    entries = ["Zürich", "日本語", "Ελλάδα"]
    r = dirscry.run(["-ld", "-hus=ü"], path=entries, cwd=tmp_path)
    assert (r.code, r.lines) == (0, entries)

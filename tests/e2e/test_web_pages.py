"""--home and -hh open the home and help pages through the desktop's opener.
On Linux a stand-in xdg-open first on PATH records what it was given."""

import stat

import pytest

HOME = "https://dirscry.example.org/"


def stand_in_opener(dirscry, tmp_path, body):
    """A directory holding an executable xdg-open script with the given body."""
    if dirscry.is_windows:
        pytest.skip("the Windows shell opens pages itself; no stand-in can take its place")
    bin_dir = tmp_path / "opener"
    bin_dir.mkdir()
    script = bin_dir / "xdg-open"
    script.write_text("#!/bin/sh\n" + body)
    script.chmod(script.stat().st_mode | stat.S_IXUSR)
    return bin_dir


@pytest.fixture
def opener(dirscry, tmp_path):
    record = tmp_path / "opened.txt"
    # One line per argument, each call appended: the argument list is checked exactly.
    bin_dir = stand_in_opener(dirscry, tmp_path,
                              f"for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '{record}'; done\n"
                              f"printf -- '--\\n' >> '{record}'\n")
    return bin_dir, record


@pytest.mark.parametrize("args,address", [
    (["--home"], HOME),
    (["-hh"], HOME + "help.html"),
    (["--help-online"], HOME + "help.html"),
    # Both come before the command line's errors and values.
    (["--home", "-of=bad", "--nope"], HOME),
    (["-hh", "-lm"], HOME + "help.html"),
])
def test_opens_the_page(dirscry, tmp_path, opener, args, address):
    bin_dir, record = opener
    r = dirscry.run(args, path=[bin_dir], cwd=tmp_path)
    assert (r.code, r.out) == (0, b"")
    assert record.read_text() == f"[{address}]\n--\n"


@pytest.mark.parametrize("args", [["-vs", "--home"], ["-h", "-hh"], ["-V", "--home"]])
def test_earlier_requests_win(dirscry, tmp_path, opener, args):
    bin_dir, record = opener
    r = dirscry.run(args, path=[bin_dir], cwd=tmp_path)
    assert r.code == 0
    assert r.out
    assert not record.exists()


def test_a_page_that_cannot_be_opened_is_reported(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Linux opener")
    empty = tmp_path / "empty"
    empty.mkdir()
    failing = stand_in_opener(dirscry, tmp_path, "exit 3\n")
    for args, path, reason in [
        (["--home"], [empty], b"cannot start xdg-open: No such file or directory"),
        (["-hh"], [failing], b"xdg-open failed with exit code 3"),
    ]:
        r = dirscry.run(args, path=path, cwd=tmp_path)
        assert r.code == 1
        page = HOME + ("help.html" if args == ["-hh"] else "")
        assert r.out == b""
        assert r.err == b"Cannot open " + page.encode() + b" in a browser: " + reason + b"\n"


def test_a_browser_left_running_does_not_hold_our_output(dirscry, tmp_path):
    done = tmp_path / "done"
    # Like a real opener: start the browser in the background and return.
    bin_dir = stand_in_opener(dirscry, tmp_path, f"sleep 30 &\ntouch '{done}'\n")
    r = dirscry.run(["--home"], path=[bin_dir, "/bin", "/usr/bin"], cwd=tmp_path, timeout=10)
    assert (r.code, r.out) == (0, b"")
    assert done.exists()

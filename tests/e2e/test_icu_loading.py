"""ICU on Linux is opened from its shared libraries only when a run needs it:
a locale sort or walk of names that are not all ASCII, a locale that orders
ASCII its own way, a language name. The dynamic loader's own report
(LD_DEBUG=libs, on standard error) says whether it was opened."""

from __future__ import annotations

import re
import subprocess

import pytest

from search_fixtures import listed, put
from test_packages import cpack
from test_version_info import pe_file, version_block


@pytest.fixture(autouse=True)
def _linux_only(dirscry):
    if dirscry.is_windows:
        pytest.skip("Linux only: Windows sorts and names languages through its own API")


def loaded_icu(result) -> list[str]:
    """The ICU libraries the loader opened during the run."""
    return sorted(set(re.findall(r"calling init: \S*/(libicu[a-z0-9]+\.so\.\d+)", result.err_text)))


def traced(dirscry, args, *, path, env=None, cwd=None):
    return dirscry.run(args, path=path, cwd=cwd, env={"LD_DEBUG": "libs", **(env or {})})


def tree(tmp_path, names):
    for name in names:
        put(tmp_path / "bin" / name)
        put(tmp_path / "more" / name)
        put(tmp_path / "top" / name.replace(".txt", "") / "deep.txt")
    return tmp_path / "bin"


ASCII = ["zz.txt", "Beta.txt", "aa.txt", "_x.txt", "b-2.txt"]


@pytest.mark.parametrize("args", [
    ["-vs"], ["-h"], ["-of=bad", "x"], ["*.txt"], ["*.txt", "-sb=name"], ["*.txt", "-sb=name", "-cs=1"],
    ["-ld", "-sb=name"], ["*.txt", "--conflicts"], ["deep.txt", "--dir=TOP", "--depth=2"],
], ids=lambda a: " ".join(a))
def test_a_run_that_needs_no_icu_never_opens_it(dirscry, tmp_path, args):
    bin_dir = tree(tmp_path, ASCII)
    args = [a.replace("TOP", str(tmp_path / "top")) for a in args]
    r = traced(dirscry, args, path=[bin_dir, tmp_path / "more", tmp_path / "top" / "aa"])
    assert r.code == (2 if args[0].startswith("-of") else 0)
    assert "calling init: /" in r.err_text  # the loader did report
    assert loaded_icu(r) == []


def test_ascii_names_sort_in_the_locales_order_without_icu(dirscry, tmp_path):
    bin_dir = tree(tmp_path, ASCII)
    r = traced(dirscry, ["*.txt", "-sb=name"], path=[bin_dir])
    assert listed(r) == [dirscry.path(bin_dir / n) for n in ("_x.txt", "aa.txt", "b-2.txt", "Beta.txt", "zz.txt")]
    assert loaded_icu(r) == []


def test_a_run_that_needs_icu_opens_it_and_sorts_as_before(dirscry, tmp_path):
    bin_dir = tree(tmp_path, ASCII + ["\u00e9t\u00e9.txt"])
    r = traced(dirscry, ["*.txt", "-sb=name"], path=[bin_dir])
    assert listed(r) == [dirscry.path(bin_dir / n)
                         for n in ("_x.txt", "aa.txt", "b-2.txt", "Beta.txt", "\u00e9t\u00e9.txt", "zz.txt")]
    assert [re.sub(r"\.\d+$", "", n) for n in loaded_icu(r)] == ["libicudata.so", "libicui18n.so", "libicuuc.so"]


def test_a_locale_that_orders_ascii_its_own_way_opens_icu(dirscry, tmp_path):
    # Danish sorts "aa" (å) after "z"; the walk follows the same order.
    bin_dir = tree(tmp_path, ASCII)
    r = traced(dirscry, ["*.txt", "-sb=name"], path=[bin_dir], env={"LANG": "da_DK.UTF-8"})
    assert listed(r) == [dirscry.path(bin_dir / n) for n in ("_x.txt", "b-2.txt", "Beta.txt", "zz.txt", "aa.txt")]
    assert len(loaded_icu(r)) == 3
    r = traced(dirscry, ["deep.txt", f"--dir={tmp_path / 'top'}", "--depth=2"], path=[],
               env={"LANG": "da_DK.UTF-8"})
    assert len(listed(r)) == len(ASCII)
    assert listed(r)[-1] == dirscry.path(tmp_path / "top" / "aa" / "deep.txt")
    assert len(loaded_icu(r)) == 3


def test_a_language_name_opens_icu_and_only_json_asks_for_it(dirscry, tmp_path):
    block = version_block([(0x0409, 1200)], {"040904b0": {"FileVersion": "1.2"}})
    bin_dir = dirscry.make_tree(tmp_path, {"bin/lib.dll": pe_file(block)}) / "bin"
    r = traced(dirscry, ["lib.dll", "-vi", "--json"], path=[bin_dir])
    assert r.code == 0
    assert '"language_name":"English (United States)"' in r.text
    assert len(loaded_icu(r)) == 3
    # The text block never names the language: the listing asks for no name.
    r = traced(dirscry, ["lib.dll", "-vi"], path=[bin_dir])
    assert r.code == 0 and "FileVersion: 1.2" in r.text
    assert loaded_icu(r) == []


def icu_file_names(dirscry, tmp_path) -> list[str]:
    """The file names the program asks the loader for (libicuuc.so.N, ...)."""
    bin_dir = tree(tmp_path / "probe", ["\u00e9.txt", "e.txt"])
    r = traced(dirscry, ["*.txt", "-sb=name"], path=[bin_dir])
    return sorted(set(re.findall(r"find library=(libicu[a-z0-9]+\.so\.\d+)", r.err_text)))


def test_without_a_usable_icu_a_run_that_needs_it_ends_with_one_line_naming_it(dirscry, tmp_path):
    names = icu_file_names(dirscry, tmp_path)
    assert any(n.startswith("libicuuc.so.") for n in names), names
    libs = tmp_path / "libs"
    libs.mkdir()
    common = next(n for n in names if n.startswith("libicuuc.so."))
    (libs / common).write_bytes(b"not a shared library\n")
    env = {"LD_LIBRARY_PATH": str(libs)}
    bin_dir = tree(tmp_path, ASCII + ["\u00e9t\u00e9.txt"])
    for args in (["*.txt", "-sb=name"], ["deep.txt", f"--dir={tmp_path / 'top'}", "--depth=2"]):
        r = dirscry.run(args, path=[bin_dir], env=env)
        assert r.code == 1, args
        # The loader's message names the file it tried ("...: file too short").
        assert r.err_lines == [f"Exception: Cannot load ICU ({libs / common}: file too short)"], args
        assert r.out == b"", args
    # A run that needs no ICU is not affected.
    ascii_dir = tree(tmp_path / "ascii", ASCII)
    r = dirscry.run(["*.txt", "-sb=name"], path=[ascii_dir], env=env)
    assert r.code == 0
    assert len(listed(r)) == len(ASCII)


def test_the_program_links_no_icu_and_its_package_depends_on_the_one_it_opens(dirscry, tmp_path):
    needed = subprocess.run(["readelf", "-d", str(dirscry.exe)], capture_output=True, text=True,
                            check=True).stdout
    assert "NEEDED" in needed and "libicu" not in needed
    # A stripped program has no symbols to list, which nm reports as a failure.
    symbols = subprocess.run(["nm", str(dirscry.exe)], capture_output=True, text=True).stdout
    assert not re.search(r" [TtDdBbRr] (ucol|ucnv|uloc|u_str)\w*_\d+$", symbols, re.M)
    common = next(n for n in icu_file_names(dirscry, tmp_path) if n.startswith("libicuuc.so."))
    owner = subprocess.run(["dpkg-query", "-S", f"*/{common}"], capture_output=True, text=True,
                           check=True).stdout.split(":")[0]
    deb = cpack(dirscry, tmp_path / "out")[0]
    depends = subprocess.run(["dpkg-deb", "--field", str(deb), "Depends"], capture_output=True, text=True,
                             check=True).stdout.strip()
    assert re.search(rf"(^|, ){re.escape(owner)}(,|$)", depends), depends

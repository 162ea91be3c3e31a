"""The README's pictures (docs/*.svg) show what the program writes today:
tools/pictures.py makes them again from this tree's program into a temporary
folder, and each committed picture must match it byte for byte. Run
scripts/pictures to bring them up to date."""

from __future__ import annotations

import pathlib
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import pictures  # noqa: E402

NAMES = [p.name for p in pictures.PICTURES]


@pytest.fixture(scope="module")
def made(dirscry, tmp_path_factory) -> pathlib.Path:
    if dirscry.is_windows:
        pytest.skip("the pictures show the Linux program")
    out = tmp_path_factory.mktemp("pictures")
    try:
        pictures.make_pictures(dirscry.exe, out)
    except pictures.PictureError as e:
        pytest.fail(str(e))
    return out


@pytest.mark.parametrize("name", NAMES)
def test_committed_picture_is_what_the_program_writes(made, name):
    problem = pictures.picture_problem(name, made, pictures.DOCS)
    if problem:
        pytest.fail(problem, pytrace=False)


def test_every_picture_is_shown_and_every_svg_is_made(dirscry):
    if dirscry.is_windows:
        pytest.skip("the pictures show the Linux program")
    readme = (ROOT / "README.md").read_text("utf-8")
    assert [n for n in NAMES if f"](docs/{n}.svg)" not in readme] == []
    assert pictures.stray_pictures(pictures.DOCS) == []

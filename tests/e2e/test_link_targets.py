"""A listed symbolic link carries its final target: "name -> target" with
-l, as ls -l writes it, and "target" in --json."""

from __future__ import annotations

import json

import pytest


@pytest.fixture
def links(dirscry, tmp_path):
    if dirscry.is_windows:
        pytest.skip("Wine shows Linux symbolic links as the files they lead to")
    real = tmp_path / "real"
    real.mkdir()
    (real / "tool-2").write_text("#!/bin/sh\n")
    d = tmp_path / "bin"
    d.mkdir()
    (d / "a-plain").write_text("x")
    (d / "b-hop").symlink_to("../real/tool-2")
    (d / "c-two-hops").symlink_to("b-hop")
    (d / "d-dangling").symlink_to("missing")
    (d / "e-\x1b[31m").symlink_to("a-plain")
    return d


def test_long_listing_ends_a_link_with_its_final_target(dirscry, links, tmp_path):
    r = dirscry.run(["*", "-l", "-sb=name"], path=[links])
    names = [line.split(" | ")[-1] for line in r.lines if " | " in line]
    real = tmp_path / "real" / "tool-2"
    assert names == [
        f"{links / 'a-plain'}",
        f"{links / 'b-hop'} -> {real}",
        f"{links / 'c-two-hops'} -> {real}",
        f"{links / 'd-dangling'} -> missing",  # the link's own text, as ls -l shows it
        f"{links / 'e-'}\x1b[31m -> {links / 'a-plain'}",
    ]
    # Other columns alone add nothing: the suffix is -l's.
    assert [line.split(" | ")[-1] for line in dirscry.run(["*", "-a", "-sb=name"],
                                                         path=[links]).lines] == [
        str(links / n) for n in ("a-plain", "b-hop", "c-two-hops", "d-dangling", "e-\x1b[31m")]


def test_on_a_terminal_the_target_is_escaped_like_the_name(dirscry, links):
    (links / "f-link").symlink_to("x\x1b]0;title\x07")
    r = dirscry.run_tty(["f-*", "-l", "--color=never"], path=[links])
    assert f"{links / 'f-link'} -> x\\x1B]0;title\\x07".encode() in r.out


def test_json_gives_the_target_of_links_only(dirscry, links, tmp_path):
    r = dirscry.run(["*", "--json", "-sb=name"], path=[links])
    got = {json.loads(line)["data"]["path"]["text"].rsplit("/", 1)[-1]:
           json.loads(line)["data"].get("target") for line in r.lines
           if json.loads(line)["type"] == "file"}
    assert got == {
        "a-plain": None,
        "b-hop": {"text": str(tmp_path / "real" / "tool-2")},
        "c-two-hops": {"text": str(tmp_path / "real" / "tool-2")},
        "d-dangling": {"text": "missing"},
        "e-\x1b[31m": {"text": str(links / "a-plain")},
    }

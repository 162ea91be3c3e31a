"""Very long command lines: every mask is kept, in command-line order."""


def test_ten_thousand_masks_keep_their_order(dirscry, tmp_path):
    # A Windows command line holds at most 32,767 characters.
    count = 2500 if dirscry.is_windows else 10000
    tree = dirscry.make_tree(tmp_path, {"bin/f3.txt": "a", "bin/f2000.txt": "b",
                                        f"bin/f{count - 1}.txt": "c", "bin/g1.txt": "d"})
    masks = [f"f{i}.txt" for i in reversed(range(count))]
    r = dirscry.run(masks, path=[tree / "bin"], cwd=tree)
    assert r.code == 0
    found = [dirscry.path(tree / "bin" / name) for name in (f"f{count - 1}.txt", "f2000.txt", "f3.txt")]
    assert r.lines == found

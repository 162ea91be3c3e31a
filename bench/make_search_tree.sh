#!/usr/bin/env bash
# Makes the search benchmark's tree: DIRS directories of FILES files each
# (default 200 x 500 = 100,000 files) under ROOT (default on tmpfs), with a
# mix of extensions and sizes. Prints the PATH-style list of the directories.
set -eu
root=${1:-/dev/shm/dirscry-bench/search}
dirs=${2:-200}
files=${3:-500}
exts=(exe dll txt sh bat cmd so ini log dat)
if [ ! -f "$root/.complete-$dirs-$files" ]; then
  rm -rf "$root"
  mkdir -p "$root"
  python3 - "$root" "$dirs" "$files" "${exts[@]}" <<'PY'
import os, sys
root, dirs, files, exts = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
for d in range(dirs):
    path = os.path.join(root, f"dir{d:03}")
    os.mkdir(path)
    for f in range(files):
        ext = exts[(d + f) % len(exts)]
        with open(os.path.join(path, f"file{f:04}.{ext}"), "wb") as out:
            out.write(b"x" * ((d * 7919 + f * 104729) % 4096))
PY
  touch "$root/.complete-$dirs-$files"
fi
ls -d "$root"/dir* | paste -sd:

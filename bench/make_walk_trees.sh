#!/usr/bin/env bash
# The trees bench/walk.sh walks, made once under ROOT (default
# /dev/shm/dirscry-bench/walk) and kept:
#   graph/L0 .. graph/L18: each level a directory with the file x and, but
#     the last, two symbolic links a and b to the next level: 2^18 paths to
#     the deepest level, 2^19 - 1 directories and files in all;
#   million/: 100 directories of 100 directories of 100 files (1,000,000
#     files, 10,101 directories).
set -eu
root=${1:-/dev/shm/dirscry-bench/walk}
mkdir -p "$root"
if [ ! -e "$root/graph/.complete" ]; then
  rm -rf "$root/graph" && mkdir -p "$root/graph"
  for ((i = 0; i <= 18; i++)); do mkdir "$root/graph/L$i" && : > "$root/graph/L$i/x"; done
  for ((i = 0; i < 18; i++)); do
    ln -s "../L$((i + 1))" "$root/graph/L$i/a" && ln -s "../L$((i + 1))" "$root/graph/L$i/b"
  done
  : > "$root/graph/.complete"
fi
if [ ! -e "$root/million/.complete" ]; then
  rm -rf "$root/million"
  python3 - "$root/million" <<'PY'
import os, sys
top = sys.argv[1]
for i in range(100):
    for j in range(100):
        d = os.path.join(top, f"d{i:02}", f"e{j:02}")
        os.makedirs(d)
        for k in range(100):
            os.close(os.open(os.path.join(d, f"file{k:02}.dat"), os.O_CREAT | os.O_WRONLY, 0o644))
PY
  : > "$root/million/.complete"
fi
echo "$root"

#!/usr/bin/env bash
# Directory-tree searches against find and fd, and how little -q reads.
# Usage: bench/tree.sh [path/to/dirscry] [tree]   (needs hyperfine; fd-find is optional)
# The tree defaults to /usr; every program is given the same one, in one run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
tree=${2:-/usr}
run() { hyperfine -N --warmup 3 --min-runs 10 --style basic "$@"; }

echo "tree: $tree, $(find "$tree" -xdev 2>/dev/null | wc -l) entries," \
     "$(find "$tree" -xdev -type d 2>/dev/null | wc -l) directories;" \
     "found: dirscry $("$bin" '*.so' --dir="$tree" --depth=64 | wc -l)," \
     "find $(find "$tree" -name '*.so' -type f | wc -l)," \
     "find -L $(find -L "$tree" -name '*.so' -type f 2>/dev/null | wc -l)"
peers=(-n "find -name -type f" "find $tree -name *.so -type f")
if command -v fdfind >/dev/null; then
  peers+=(-n "fd -u -t f -g" "fdfind -u -t f -g *.so $tree")
fi
run -n "dirscry --depth=64 -j 1" "$bin *.so --dir=$tree --depth=64 -j 1" \
    -n "dirscry --depth=64" "$bin *.so --dir=$tree --depth=64" \
    "${peers[@]}"
# find -L follows links to directories as dirscry does; plain find does not.
# It ends with code 1 after warning about the loops it skipped, so it alone
# is timed with -i, in a run of its own.
code=0
find -L "$tree" -name '*.so' -type f >/dev/null 2>&1 || code=$?
[ "$code" -le 1 ] || { echo "find -L ended with $code" >&2; exit 1; }
run -i -n "find -L -name -type f" "find -L $tree -name *.so -type f"

# -q with a hit in the first directory: the rest of the tree is never read,
# so the run costs what a search of that one directory costs.
first=$(find "$tree" -mindepth 1 -maxdepth 1 -type d | sort | head -1)
hit=$(find "$first" -maxdepth 1 -type f -printf '%f\n' | grep -E '^[A-Za-z0-9._+-]+$' | sort | head -1)
if [ -n "$hit" ]; then
  run -n "quiet, hit in the first directory" "$bin $hit --dir=$first --dir=$tree --depth=64 -q" \
      -n "the first directory alone" "$bin $hit --dir=$first" \
      -n "without -q" "$bin $hit --dir=$first --dir=$tree --depth=64"
fi

python3 - "$bin" "$tree" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], "*.so", "--dir=" + sys.argv[2], "--depth=64", "-j", "1"],
               stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"peak memory of the --depth=64 -j 1 run: {peak:.1f} MiB")
PY

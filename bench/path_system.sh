#!/usr/bin/env bash
# Benchmarks of the command-search features: one directory of 50,000 files
# created in shuffled order, listed in name order (against ls, which sorts,
# and ls -f, which does not); -x and --conflicts on the search tree
# (bench/make_search_tree.sh) against the plain listing; a name asked of each
# of its directories (-x) against their listings; one command name with -x
# against which -a. Runs that find nothing (exit code 2) count too.
# Usage: bench/path_system.sh [path/to/dirscry]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
big=/dev/shm/dirscry-bench/shuffled
if [ ! -f "$big/.complete" ]; then
  rm -rf "$big"
  mkdir -p "$big"
  python3 - "$big" <<'PY'
import os, random, sys
names = [f"{random.choice(['lib', 'Tool', 'x', 'py'])}{i:06}{random.choice(['', '.so', '.sh', '-cfg'])}"
         for i in range(50000)]
random.Random(7).shuffle(names)
for n in names:
    open(os.path.join(sys.argv[1], n), "w").close()
PY
  touch "$big/.complete"
fi
dirs=$("$here/make_search_tree.sh")
run() { hyperfine -N -i --warmup 2 --min-runs 5 --style basic "$@"; }

run -n "dirscry '*' (50,000 entries, name order)" "env PATH=$big $bin *" \
    -n "ls -1 (sorted)" "/bin/ls -1 $big" \
    -n "ls -f (unsorted)" "/bin/ls -f $big"
run -n "dirscry '*'" "env PATH=$dirs $bin *" \
    -n "dirscry '*' -x" "env PATH=$dirs $bin * -x" \
    -n "dirscry '*' --conflicts" "env PATH=$dirs $bin * --conflicts"
run -n "dirscry f000123 -x (asked by name)" "env PATH=$dirs $bin f000123 -x" \
    -n "dirscry f000123 -cs=1 (listed)" "env PATH=$dirs $bin f000123 -cs=1"
run -n "dirscry sh -x" "$bin sh -x" \
    -n "which -a sh" "which -a sh"
run -n "dirscry --path-check" "$bin --path-check"

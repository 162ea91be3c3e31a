#!/usr/bin/env bash
# Benchmarks of the command-search features: one directory of 50,000 files
# created in shuffled order, listed in name order (against ls, which sorts,
# and ls -f, which does not); -x and --conflicts on the search tree
# (bench/make_search_tree.sh) against the plain listing; a name asked of each
# of its directories (-x) against their listings; one command name with -x
# against which -a. Only the runs that must end with exit code 2 (-x on the
# search tree finds nothing it may run; a name no directory holds) and
# --path-check, whose code is this machine's PATH's verdict, are timed with
# hyperfine -i.
# Usage: bench/path_system.sh [--no-which] [path/to/dirscry]   (needs hyperfine)
#   --no-which  leaves out `which -a sh`
set -eu
here=$(cd "$(dirname "$0")" && pwd)
with_which=1
if [ "${1:-}" = "--no-which" ]; then
  with_which=0
  shift
fi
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
run() { hyperfine -N --warmup 2 --min-runs 5 --style basic "$@"; }

run -n "dirscry '*' (50,000 entries, name order)" "env PATH=$big $bin *" \
    -n "ls -1 (sorted)" "/bin/ls -1 $big" \
    -n "ls -f (unsorted)" "/bin/ls -f $big"
run -n "dirscry '*'" "env PATH=$dirs $bin *" \
    -n "dirscry '*' --conflicts" "env PATH=$dirs $bin * --conflicts"
code=0
env PATH="$dirs" "$bin" '*' -x >/dev/null || code=$?
[ "$code" -eq 2 ] || { echo "dirscry '*' -x ended with $code, not 2" >&2; exit 1; }
run -i -n "dirscry '*' -x (finds nothing that may run: exit 2)" "env PATH=$dirs $bin * -x"
peers=()
[ "$with_which" = 1 ] && peers=(-n "which -a sh" "which -a sh")
run -n "dirscry sh -x" "$bin sh -x" "${peers[@]}"
run -i -n "dirscry --path-check" "$bin --path-check"
# A name no directory holds: both end with exit code 2, checked first.
for args in "f000123 -x" "f000123 -cs=1"; do
  code=0
  env PATH="$dirs" "$bin" $args >/dev/null 2>&1 || code=$?
  [ "$code" -eq 2 ] || { echo "dirscry $args ended with $code, not 2" >&2; exit 1; }
done
run -i -n "dirscry f000123 -x (asked by name; exit 2)" "env PATH=$dirs $bin f000123 -x" \
    -n "dirscry f000123 -cs=1 (listed; exit 2)" "env PATH=$dirs $bin f000123 -cs=1"

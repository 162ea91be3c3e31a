#!/usr/bin/env bash
# Whole-program search benchmarks on one thread against find and ls, which
# work on one thread, over the same tree: every dirscry run is given -j 1
# (bench/parallel.sh has the runs on every core).
# Usage: bench/search.sh [path/to/dirscry]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
dirs=$("$here/make_search_tree.sh")
IFS=: read -ra dir_list <<<"$dirs"
run() { hyperfine -N --warmup 3 --min-runs 10 --style basic "$@"; }

run -n "dirscry '*' -j 1" "env PATH=$dirs $bin * -j 1" \
    -n "find -printf" "/usr/bin/find ${dir_list[*]} -maxdepth 1 ! -type d -printf '%s %T@ %p\n'"
run -n "dirscry '*.exe' -j 1" "env PATH=$dirs $bin *.exe -j 1" \
    -n "find -name" "/usr/bin/find ${dir_list[*]} -maxdepth 1 -name *.exe"
run -n "ten masks -j 1" \
    "env PATH=$dirs $bin *.exe *.dll *.txt *.sh *.bat *.cmd *.so *.ini *.log *.dat -j 1" \
    -n "one mask -j 1" "env PATH=$dirs $bin * -j 1"
run -n "dirscry '*' -l -j 1" "env PATH=$dirs $bin * -l -j 1" \
    -n "ls -l" "/bin/ls -l ${dir_list[*]}"
run -n "sorted by name -j 1" "env PATH=$dirs $bin * -sb=name -j 1" \
    -n "unsorted -j 1" "env PATH=$dirs $bin * -j 1"

python3 - "$bin" "$dirs" <<'PY'
import os, resource, subprocess, sys
env = dict(os.environ, PATH=sys.argv[2])
for args in (["*"], ["*", "-l"], ["*", "-sb=size"]):
    subprocess.run([sys.argv[1], *args, "-j", "1"], env=env, stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"peak memory of the runs above: {peak:.1f} MiB")
PY

#!/usr/bin/env bash
# Whole-program search benchmarks against find and ls on the same tree.
# Usage: bench/search.sh [path/to/dirscry]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
dirs=$("$here/make_search_tree.sh")
IFS=: read -ra dir_list <<<"$dirs"
run() { hyperfine -N --warmup 3 --min-runs 10 --style basic "$@"; }

run -n "dirscry '*'" "env PATH=$dirs $bin *" \
    -n "find -printf" "/usr/bin/find ${dir_list[*]} -maxdepth 1 ! -type d -printf '%s %T@ %p\n'"
run -n "dirscry '*.exe'" "env PATH=$dirs $bin *.exe" \
    -n "find -name" "/usr/bin/find ${dir_list[*]} -maxdepth 1 -name *.exe"
run -n "ten masks" "env PATH=$dirs $bin *.exe *.dll *.txt *.sh *.bat *.cmd *.so *.ini *.log *.dat" \
    -n "one mask" "env PATH=$dirs $bin *"
run -n "dirscry '*' -l" "env PATH=$dirs $bin * -l" \
    -n "ls -l" "/bin/ls -l ${dir_list[*]}"
run -n "sorted by name" "env PATH=$dirs $bin * -sb=name" \
    -n "unsorted" "env PATH=$dirs $bin *"

python3 - "$bin" "$dirs" <<'PY'
import os, resource, subprocess, sys
env = dict(os.environ, PATH=sys.argv[2])
for args in (["*"], ["*", "-l"], ["*", "-sb=size"]):
    subprocess.run([sys.argv[1], *args], env=env, stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"peak memory of the runs above: {peak:.1f} MiB")
PY

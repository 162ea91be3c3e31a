#!/usr/bin/env bash
# The tree walk's time and peak memory on the trees of make_walk_trees.sh,
# through search_each_count (the searcher streaming to a consumer that only
# counts), beside find -L on the same tree; and how soon the stop flag ends a
# walk. Usage: bench/walk.sh [build/native]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/native}")
count=$build/bench/search_each_count
root=$("$here/make_walk_trees.sh")
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
echo "processors: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"

graph=$root/graph/L0
echo "link graph: $("$count" x "$graph" 64)"
echo "  peak RSS, default jobs: $(peak "$count" x "$graph" 64) KiB; -j 1: $(peak "$count" x "$graph" 64 1) KiB"
# -i: find -L ends with 1 when it meets a loop (there is none here).
hyperfine -N -i --warmup 1 --min-runs 5 --style basic \
  -n "search, default jobs" "$count x $graph 64" \
  -n "search, 1 thread" "$count x $graph 64 1" \
  -n "find -L -name x" "find -L $graph -name x"

million=$root/million
echo "1,000,000 files: $("$count" '*' "$million" 64)"
echo "  peak RSS, default jobs: $(peak "$count" '*' "$million" 64) KiB; -j 1: $(peak "$count" '*' "$million" 64 1) KiB"
hyperfine -N --warmup 1 --min-runs 5 --style basic \
  -n "search '*', default jobs" "$count * $million 64" \
  -n "search '*', 1 thread" "$count * $million 64 1" \
  -n "find -type f" "find $million -type f"

for threads in 0 1; do
  for tree in "$graph" "$million"; do
    "$count" '*' "$tree" 64 "$threads" 300 | sed "s|^|stop after 300 ms, $(basename "$tree"): |"
  done
done

#!/usr/bin/env bash
# The whole program on the trees of make_walk_trees.sh: time and peak memory
# of a listing that streams (1,000,000 files; the link graph), beside find,
# and how soon `| head -1` ends a digest run whose later files are large.
# Usage: bench/stream.sh [build/native]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build/native}")
dirscry=$build/dirscry
root=$("$here/make_walk_trees.sh")
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null
peak() { /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'; }
echo "processors: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"

million=$root/million
graph=$root/graph/L0
for jobs in "" "-j 1"; do
  echo "peak RSS, '*' over 1,000,000 files ${jobs:-default jobs}: $(peak "$dirscry" '*' --dir="$million" --depth=64 $jobs) KiB"
  echo "peak RSS, link graph ${jobs:-default jobs}: $(peak "$dirscry" x --dir="$graph" --depth=64 $jobs) KiB"
done
hyperfine -N --warmup 1 --min-runs 5 --style basic \
  -n "dirscry '*' --depth=64, 1,000,000 files" "$dirscry * --dir=$million --depth=64" \
  -n "find -type f" "find $million -type f"
# -i: find -L ends with 1 when it meets a loop (there is none here).
hyperfine -N --warmup 1 --min-runs 3 --style basic \
  -n "dirscry x --depth=64, link graph" "$dirscry x --dir=$graph --depth=64" \
  -i -n "find -L -name x" "find -L $graph -name x"

# Three small files, then three 16 GiB sparse ones: the first line is all
# that is read before head ends the run.
big=$root/stream-big
if [ ! -e "$big/.complete" ]; then
  rm -rf "$big" && mkdir -p "$big"
  for i in 1 2 3; do echo "a$i" > "$big/a$i"; done
  for i in 1 2 3; do truncate -s 16G "$big/b$i"; done
  : > "$big/.complete"
fi
hyperfine --warmup 1 --min-runs 5 --style basic \
  -n "dirscry '*' --sha2 | head -1" "$dirscry '*' --dir=$big --sha2 | head -1"

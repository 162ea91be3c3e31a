#!/usr/bin/env bash
# Makes the slow-storage benchmarks' PATH-like tree on disk (not tmpfs, so
# that dropping the page cache makes it cold): COUNT regular files (default
# 4,000; fewer when the system has fewer) copied from the system's program and library folders into folders
# of 400, as a PATH of a dozen pieces holds. Prints the PATH-style list.
set -eu
root=${1:-/var/tmp/dirscry-bench/path-tree}
count=${2:-4000}
per_dir=400
if [ ! -f "$root/.complete-$count" ]; then
  rm -rf "$root"
  mkdir -p "$root"
  mapfile -t files < <(find /usr/bin /usr/sbin /usr/local/bin /usr/lib/x86_64-linux-gnu \
                         -maxdepth 2 -type f -size -64M 2>/dev/null | sort | head -n "$count")
  for i in "${!files[@]}"; do
    dir=$(printf '%s/bin%02d' "$root" $((i / per_dir)))
    mkdir -p "$dir"
    cp "${files[$i]}" "$dir/$(printf '%04d' "$i")-$(basename "${files[$i]}")"
  done
  touch "$root/.complete-$count"
fi
ls -d "$root"/bin* | paste -sd:

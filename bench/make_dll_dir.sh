#!/usr/bin/env bash
# Makes the version-block benchmarks' directory: 700 DLLs on tmpfs, Wine's PE
# DLLs with the first ones copied again under other names to make up the
# number. Prints the directory.
set -eu
source_dir=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
root=/dev/shm/dirscry-bench/dlls
count=700
if [ ! -f "$root/.complete-$count" ]; then
  rm -rf "$root"
  mkdir -p "$root"
  mapfile -t dlls < <(find "$source_dir" -maxdepth 1 -name '*.dll' -type f | sort)
  [ ${#dlls[@]} -gt 0 ] || { echo "no DLLs in $source_dir (apt-get install wine64)" >&2; exit 1; }
  for i in $(seq 0 $((count - 1))); do
    src=${dlls[$((i % ${#dlls[@]}))]}
    name=$(basename "$src")
    [ "$i" -lt ${#dlls[@]} ] || name="copy$i-$name"
    cp "$src" "$root/$name"
  done
  touch "$root/.complete-$count"
fi
echo "$root"

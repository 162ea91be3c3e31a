#!/usr/bin/env bash
# The cost of the version block: `dirscry '*.dll' -vi` against `dirscry '*.dll'`
# over one directory of 700 DLLs (Wine's PE DLLs, the first ones copied again
# under other names to make up the number), on tmpfs, with hyperfine.
# Usage: bench/version_info.sh [path/to/dirscry]   (needs hyperfine and Wine's DLLs)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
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
echo "$(find "$root" -name '*.dll' | wc -l) DLLs in $root," \
     "$(env PATH="$root" "$bin" '*.dll' -vi | grep -c '^       ProductName: ') with a version block"
hyperfine -N --warmup 5 --min-runs 50 --style basic \
  -n "dirscry '*.dll'" "env PATH=$root $bin *.dll" \
  -n "dirscry '*.dll' -vi" "env PATH=$root $bin *.dll -vi"

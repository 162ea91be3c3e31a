#!/usr/bin/env bash
# The cost of the version block: `dirscry '*.dll' -vi` against `dirscry '*.dll'`
# over one directory of 700 DLLs (Wine's PE DLLs, the first ones copied again
# under other names to make up the number), on tmpfs, with hyperfine.
# Usage: bench/version_info.sh [path/to/dirscry]   (needs hyperfine and Wine's DLLs)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
root=$("$here/make_dll_dir.sh")
echo "$(find "$root" -name '*.dll' | wc -l) DLLs in $root," \
     "$(env PATH="$root" "$bin" '*.dll' -vi | grep -c '^       ProductName: ') with a version block"
hyperfine -N --warmup 5 --min-runs 50 --style basic \
  -n "dirscry '*.dll'" "env PATH=$root $bin *.dll" \
  -n "dirscry '*.dll' -vi" "env PATH=$root $bin *.dll -vi"

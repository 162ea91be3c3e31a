#!/usr/bin/env bash
# Makes the hashing benchmark's files: COUNT files (default 64) of SIZE MiB
# each (default 16, 1 GiB in all) of random bytes in ROOT (default on tmpfs).
# Prints ROOT.
set -eu
root=${1:-/dev/shm/dirscry-bench/hash}
count=${2:-64}
size=${3:-16}
if [ ! -f "$root/.complete-$count-$size" ]; then
  rm -rf "$root"
  mkdir -p "$root"
  for i in $(seq -w 1 "$count"); do
    head -c "$((size * 1024 * 1024))" /dev/urandom >"$root/file$i.bin"
  done
  touch "$root/.complete-$count-$size"
fi
echo "$root"

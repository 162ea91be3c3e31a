#!/usr/bin/env bash
# The per-file system calls of -l (statx), -vi (open, fstat, reads, close)
# and --depth (open, getdents64, statx) done plainly on a pool of threads and
# batched through io_uring (bench/syscall_batch.cpp), on tmpfs and on the
# page-cached disk, on every core and pinned to two; with FUSE=1 also over
# latency_fs's 1 ms share (as root; a smaller file set, as every call there
# costs a millisecond; FUSE=only for those rows alone). Needs liburing-dev
# for the build.
# Usage: bench/syscall_batch.sh [path/to/syscall_batch] [REPS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath -m "${1:-$here/../build/native/bench/syscall_batch}")
if [ ! -x "$bin" ]; then
  echo "no $bin: it is built only where liburing is found:" >&2
  echo "  apt-get install liburing-dev && cmake --preset native && cmake --build --preset native --target syscall_batch" >&2
  exit 1
fi
reps=${2:-9}
all=$(nproc)
dlls=$("$here/make_dll_dir.sh")
search=$(dirname "$("$here/make_search_tree.sh" | cut -d: -f1)")
walk=$("$here/make_walk_trees.sh")/million
# The same files on the disk (ext4 here), read once so that they are cached.
disk=/var/tmp/dirscry-bench/uring
if [ ! -f "$disk/.complete" ]; then
  rm -rf "$disk" && mkdir -p "$disk"
  cp -r "$dlls" "$disk/dlls" && cp -r "$search" "$disk/search"
  : > "$disk/.complete"
fi
cat "$disk"/dlls/* > /dev/null

run() {  # PLACE CORES WORKLOAD ROOT [options]; $threads: the thread counts
  local place=$1 cores=$2 workload=$3 root=$4
  shift 4
  echo "== $workload on $place, $cores cores (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  if [ "$cores" = 2 ]; then
    taskset -c 0,1 "$bin" "$workload" "$root" -r "$reps" -t "${threads:-1,2}" -f "$@"
  else
    "$bin" "$workload" "$root" -r "$reps" -t "${threads:-1,2,$all}" -f "$@"
  fi
}

local_rows() {
  for cores in 2 "$all"; do
    run tmpfs "$cores" vi "$dlls"
    run disk "$cores" vi "$disk/dlls"
    run tmpfs "$cores" stat "$search"
    run disk "$cores" stat "$disk/search"
    run tmpfs "$cores" walk "$walk" -q 32,128
    run disk "$cores" walk /usr -q 32,128
  done
  # The polling rings on their own: their threads spin between batches.
  for cores in 2 "$all"; do
    run tmpfs "$cores" vi "$dlls" -s -q 32,256
  done
}
[ "${FUSE:-0}" = only ] || local_rows

[ "${FUSE:-0}" != 0 ] || exit 0
[ -e /dev/fuse ] || { echo "no /dev/fuse: the share's rows are skipped" >&2; exit 0; }
fs=/var/tmp/dirscry-bench/latency_fs
gcc -O2 -Wall -o "$fs" "$here/latency_fs.c" $(pkg-config --cflags --libs fuse3)
small=/var/tmp/dirscry-bench/uring-small
if [ ! -f "$small/.complete" ]; then
  rm -rf "$small" && mkdir -p "$small/dlls" "$small/search"
  ls "$dlls"/*.dll | head -200 | xargs cp -t "$small/dlls"
  cp -r "$search"/dir00[0-3] "$small/search"
  : > "$small/.complete"
fi
share=/var/tmp/dirscry-bench/uring-share
mkdir -p "$share"
"$fs" "$small" "$share" 1000 -o allow_other,max_threads=256,max_idle_threads=256
trap 'fusermount3 -u "$share"' EXIT
# Also at the program's thread count for work that waits on storage (four
# per usable processor) and at sixteen per processor, about as many
# blocking calls at once as io_uring's workers make.
for cores in 2 "$all"; do
  counts=1,$cores,$((4 * cores)),$((16 * cores))
  reps=3 threads=$counts run "1 ms share" "$cores" vi "$share/dlls" -q 32,256
  reps=3 threads=$counts run "1 ms share" "$cores" stat "$share/search" -q 32,256
  # Chunks of 256 names give 8 work items for the share's 2,000 files, so
  # no more than 8 threads can wait at once: the same in chunks of 16.
  reps=3 threads=$counts run "1 ms share, chunks of 16" "$cores" stat "$share/search" -q 32,256 -c 16
done

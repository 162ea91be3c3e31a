#!/usr/bin/env bash
# Slow storage: cold-cache runs over a PATH-like tree on disk
# (make_path_tree.sh), and runs over the same tree behind latency_fs, a FUSE
# file system that adds 1 ms to every lookup, status, open and read, as a
# network share does, and counts the requests it answers (NAME -x's are
# shown). Run as root (dropping the page cache, mounting).
# Installs hyperfine, fuse3 and libfuse3-dev when they are missing; says so
# and skips the share's rows when it cannot mount (no /dev/fuse).
# Usage: bench/slow_storage.sh [path/to/dirscry] [path/to/dirscry-before]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
before=$(realpath "${2:-$bin}")
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null
path=$("$here/make_path_tree.sh")
tree=$(dirname "${path%%:*}")
drop='sh -c "sync; echo 3 > /proc/sys/vm/drop_caches"'
cd /tmp
run() { hyperfine -N --style basic "$@"; }

echo "== cold cache, '*' --sha2 (caches dropped before each run)"
run --runs 5 --prepare "$drop" \
  -n "before" "env PATH=$path $before * --sha2" \
  -n "before -j 64" "env PATH=$path $before * --sha2 -j 64" \
  -n "now" "env PATH=$path $bin * --sha2" \
  -n "xargs -P$(nproc) sha256sum" "sh -c 'PATH=$path $bin \"*\" -0 | xargs -0 -P$(nproc) -n50 sha256sum'"

echo "== warm cache, all cores"
run --warmup 2 --runs 10 -n "before" "env PATH=$path $before * --sha2" \
  -n "now" "env PATH=$path $bin * --sha2"
echo "== warm cache, 2 cores"
run --warmup 2 --runs 10 -n "before" "taskset -c 0,1 env PATH=$path $before * --sha2" \
  -n "now" "taskset -c 0,1 env PATH=$path $bin * --sha2"
run --warmup 2 --runs 20 -n "before" "taskset -c 0,1 env PATH=$path $before * -l" \
  -n "now" "taskset -c 0,1 env PATH=$path $bin * -l"

if [ ! -e /dev/fuse ]; then
  echo "no /dev/fuse: the 1 ms share's rows are skipped" >&2
  exit 0
fi
if ! command -v fusermount3 >/dev/null || [ ! -f /usr/include/fuse3/fuse.h ]; then
  apt-get install -y fuse3 libfuse3-dev >/dev/null
fi
fs=/var/tmp/dirscry-bench/latency_fs
gcc -O2 -Wall -o "$fs" "$here/latency_fs.c" $(pkg-config --cflags --libs fuse3)
share=/var/tmp/dirscry-bench/share
counts=/var/tmp/dirscry-bench/share-counts
mkdir -p "$share"
# In the foreground of a process of its own, so that its counts can be asked
# for (SIGUSR1). Enough daemon threads that the file system answers as many
# requests at once as the client sends (libfuse's default is 10).
"$fs" "$tree" "$share" 1000 --counts="$counts" -f \
  -o allow_other,max_threads=256,max_idle_threads=256 &
fs_pid=$!
for _ in $(seq 50); do mountpoint -q "$share" && break; sleep 0.1; done
if ! mountpoint -q "$share"; then
  echo "cannot mount $share: the 1 ms share's rows are skipped" >&2
  kill "$fs_pid" 2>/dev/null || true
  exit 0
fi
trap 'fusermount3 -u "$share"; wait "$fs_pid"' EXIT
# The share's counts so far, one "kind count" per line.
counts_now() {
  rm -f "$counts"
  kill -USR1 "$fs_pid"
  while [ ! -f "$counts" ]; do sleep 0.01; done
  cat "$counts"
}
# The requests the share answers for one run of the command given, by kind.
requests_of() {
  local before_counts
  before_counts=$(counts_now)
  "$@" >/dev/null 2>&1 || true
  paste <(echo "$before_counts") <(counts_now) | awk '$4 != $2 {printf "%s %d  ", $1, $4 - $2}'
  echo
}
spath=$(ls -d "$share"/bin* | paste -sd:)
echo "== 1 ms share, '*' --sha2"
run --runs 2 -n "before" "env PATH=$spath $before * --sha2" -n "now" "env PATH=$spath $bin * --sha2" \
  -n "xargs -P$(nproc) sha256sum" "sh -c 'PATH=$spath $bin \"*\" -0 | xargs -0 -P$(nproc) -n50 sha256sum'"
echo "== 1 ms share, '*' -l"
run --runs 2 -n "now" "env PATH=$spath $bin * -l" -n "before" "env PATH=$spath $before * -l" \
  -n "ls -l" "ls -l ${spath//:/ }"
echo "== 1 ms share, --depth against find"
run --runs 3 -n "now" "$bin * --depth 2 --dir=$share" -n "find" "find $share -maxdepth 2"
# A name in no piece (exit code 2, hence -i): every piece is asked; and a
# command of the last piece. With the kernel keeping no names, a status of
# piece/name costs a lookup of the piece and one of the name: the floor is a
# status of each piece (2 requests) and a look for the name in it (2).
pieces=$(tr : '\n' <<<"$spath" | wc -l)
name=$(find "${spath##*:}" -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort | head -1)
echo "== 1 ms share, NAME -x over $pieces pieces"
run -i --runs 10 -n "now, absent" "env PATH=$spath $bin no-such-command -x" \
  -n "before, absent" "env PATH=$spath $before no-such-command -x" \
  -n "now, found in the last" "env PATH=$spath $bin $name -x" \
  -n "before, found in the last" "env PATH=$spath $before $name -x"
for who in now before; do
  exe=$bin && [ $who = before ] && exe=$before
  echo "requests, $who, absent:        $(requests_of env PATH="$spath" "$exe" no-such-command -x)"
  echo "requests, $who, found in last: $(requests_of env PATH="$spath" "$exe" "$name" -x)"
done

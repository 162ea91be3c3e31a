#!/usr/bin/env bash
# Every core at work: each ratio below is measured in one hyperfine run of the
# two commands, with the core count printed beside it. Every digest row is
# also measured against its peer on every core: the same program over the
# same file list through xargs -P (one process per file, as many at once as
# there are cores; for one file, one process per digest).
#   - '*' --sha2 over 1 GiB in 64 files: default -j against -j 1, and against
#     openssl dgst -sha256 on every core
#   - all four digests over the same files against rhash (one process, and on
#     every core), and -j 1
#   - all four digests of one 1 GiB file against rhash (one process, and one
#     process per digest)
#   - --crc over the 64 files: default -j against -j 1, and against
#     rhash --crc32 on every core
#   - -vi over 700 DLLs against the plain listing of the same files
#   - '*' over 100,000 files in 200 directories against find, '-l' against ls -l
#   - peak memory with all four digests over a sparse 4 GiB file at -j 15
#   - the same comparisons with -j 1 against the default on 2 cores (taskset)
# Usage: bench/parallel.sh [path/to/dirscry]
# Installs hyperfine and rhash when they are missing (as root, through apt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pinned=0
if [ "${1:-}" = "--pinned" ]; then
  pinned=1
  shift
fi
source "$here/../scripts/lib.sh"
ensure_packages hyperfine rhash util-linux findutils openssl
bin=$(realpath "${1:-$here/../build/native/dirscry}")
cores=$(nproc)
echo "cores: $cores (usable by this process)"

json=$(mktemp -d)
trap 'rm -rf "$json"' EXIT
source "$here/ratio.sh"

hash_root=$("$here/make_hash_files.sh")
files=("$hash_root"/*.bin)
one_root=$(dirname "$hash_root")/hash-one
if [ ! -f "$one_root/one.bin" ]; then
  mkdir -p "$one_root"
  head -c $((1 << 30)) /dev/urandom >"$one_root/one.bin"
fi
# The file lists of the peers on every core (xargs -a: no shell in the timing).
list="$json/files"
printf '%s\n' "${files[@]}" >"$list"
digests="$json/digests"
printf '%s\n' --crc32 --md5 --sha1 --sha256 >"$digests"
dll_root=$("$here/make_dll_dir.sh")
dirs=$("$here/make_search_tree.sh")
IFS=: read -ra dir_list <<<"$dirs"

run_all() {
  local prefix=$1
  echo
  echo "| comparison ($prefix) | first | second | first / second | cores |"
  echo "|---|---|---|---|---|"
  ratio "'*' --sha2: default -j / -j 1" \
    "env PATH=$hash_root $bin * --sha2" "env PATH=$hash_root $bin * --sha2 -j 1"
  ratio "'*' --sha2: dirscry / openssl dgst -sha256 on every core (xargs -P $cores)" \
    "env PATH=$hash_root $bin * --sha2" "xargs -a $list -P $cores -n 1 openssl dgst -sha256"
  ratio "all four, 64 files: dirscry / rhash" \
    "env PATH=$hash_root $bin * --crc --md5 --sha1 --sha2" \
    "rhash --crc32 --md5 --sha1 --sha256 ${files[*]}"
  ratio "all four, 64 files: dirscry / rhash on every core (xargs -P $cores)" \
    "env PATH=$hash_root $bin * --crc --md5 --sha1 --sha2" \
    "xargs -a $list -P $cores -n 1 rhash --crc32 --md5 --sha1 --sha256"
  ratio "all four, 64 files: default -j / -j 1" \
    "env PATH=$hash_root $bin * --crc --md5 --sha1 --sha2" \
    "env PATH=$hash_root $bin * --crc --md5 --sha1 --sha2 -j 1"
  ratio "all four, one 1 GiB file: dirscry / rhash" \
    "env PATH=$one_root $bin one.bin --crc --md5 --sha1 --sha2" \
    "rhash --crc32 --md5 --sha1 --sha256 $one_root/one.bin"
  ratio "all four, one 1 GiB file: dirscry / rhash, a process per digest (xargs -P 4)" \
    "env PATH=$one_root $bin one.bin --crc --md5 --sha1 --sha2" \
    "xargs -a $digests -P 4 -I {} rhash {} $one_root/one.bin"
  ratio "'*' --crc: default -j / -j 1" \
    "env PATH=$hash_root $bin * --crc" "env PATH=$hash_root $bin * --crc -j 1"
  ratio "'*' --crc: dirscry / rhash --crc32 on every core (xargs -P $cores)" \
    "env PATH=$hash_root $bin * --crc" "xargs -a $list -P $cores -n 1 rhash --crc32"
  ratio "'*.dll' -vi / '*.dll'" "env PATH=$dll_root $bin *.dll -vi" "env PATH=$dll_root $bin *.dll"
  ratio "'*.dll' -vi: default -j / -j 1" \
    "env PATH=$dll_root $bin *.dll -vi" "env PATH=$dll_root $bin *.dll -vi -j 1"
  ratio "'*' (100,000 files) / find -printf" "env PATH=$dirs $bin *" \
    "/usr/bin/find ${dir_list[*]} -maxdepth 1 ! -type d -printf '%s %T@ %p\n'"
  ratio "'*': default -j / -j 1" "env PATH=$dirs $bin *" "env PATH=$dirs $bin * -j 1"
  ratio "'*' -l / ls -l" "env PATH=$dirs $bin * -l" "/bin/ls -l ${dir_list[*]}"
  ratio "'*' -l: default -j / -j 1" "env PATH=$dirs $bin * -l" "env PATH=$dirs $bin * -l -j 1"
}

if [ "$pinned" = 1 ]; then
  run_all "taskset to 2 cores"
  exit 0
fi
run_all "all $cores cores"
# The same on two of this machine's cores: the default -j follows the
# affinity mask, so it is 2 there.
if [ "$cores" -gt 2 ] && command -v taskset >/dev/null; then
  two=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(f"{c[0]},{c[1]}")')
  taskset -c "$two" "$0" --pinned "$bin"
fi

big=$(dirname "$hash_root")/hash-4g
mkdir -p "$big"
truncate -s 4G "$big/big.bin"
python3 - "$bin" "$big" <<'PY'
import os, resource, subprocess, sys, time
env = dict(os.environ, PATH=sys.argv[2])
start = time.monotonic()
subprocess.run([sys.argv[1], "big.bin", "--crc", "--md5", "--sha1", "--sha2", "-j", "15"],
               env=env, stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"\n4 GiB file, all four digests, -j 15: {time.monotonic() - start:.1f} s, "
      f"peak memory {peak:.1f} MiB")
PY
rm -rf "$big"

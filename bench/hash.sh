#!/usr/bin/env bash
# Whole-program hashing on one thread against openssl and rhash, which hash
# on one thread, over the same files: 1 GiB in 64 files on tmpfs
# (bench/make_hash_files.sh), then peak memory while hashing one sparse 4 GiB
# file. Every dirscry run is given -j 1; bench/parallel.sh has the runs on
# every core, against the peers on every core.
# Usage: bench/hash.sh [path/to/dirscry]   (needs hyperfine, openssl, rhash)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
root=$("$here/make_hash_files.sh")
files=("$root"/*.bin)
run() { hyperfine -N --warmup 2 --min-runs 10 --style basic "$@"; }

run -n "dirscry '*' --sha2 -j 1" "env PATH=$root $bin * --sha2 -j 1" \
    -n "openssl dgst -sha256" "openssl dgst -sha256 ${files[*]}"
run -n "dirscry '*' --crc -j 1" "env PATH=$root $bin * --crc -j 1" \
    -n "rhash --crc32" "rhash --crc32 ${files[*]}"
run -n "dirscry '*' --crc --md5 --sha1 --sha2 -j 1" \
    "env PATH=$root $bin * --crc --md5 --sha1 --sha2 -j 1" \
    -n "rhash --crc32 --md5 --sha1 --sha256" "rhash --crc32 --md5 --sha1 --sha256 ${files[*]}"
run -n "dirscry '*' -j 1 (listing only)" "env PATH=$root $bin * -j 1"

big=$(dirname "$root")/hash-4g
mkdir -p "$big"
truncate -s 4G "$big/big.bin"
python3 - "$bin" "$big" <<'PY'
import os, resource, subprocess, sys, time
env = dict(os.environ, PATH=sys.argv[2])
start = time.monotonic()
subprocess.run([sys.argv[1], "big.bin", "--crc", "--md5", "--sha1", "--sha2", "-j", "1"], env=env,
               stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"4 GiB file, all four digests, -j 1: {time.monotonic() - start:.1f} s, "
      f"peak memory {peak:.1f} MiB")
PY
rm -rf "$big"

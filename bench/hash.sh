#!/usr/bin/env bash
# Whole-program hashing benchmarks against openssl and rhash on the same
# files: 1 GiB in 64 files on tmpfs (bench/make_hash_files.sh), then peak
# memory while hashing one sparse 4 GiB file.
# Usage: bench/hash.sh [path/to/dirscry]   (needs hyperfine, openssl, rhash)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
root=$("$here/make_hash_files.sh")
files=("$root"/*.bin)
run() { hyperfine -N --warmup 2 --min-runs 10 --style basic "$@"; }

run -n "dirscry '*' --sha2" "env PATH=$root $bin * --sha2" \
    -n "openssl dgst -sha256" "openssl dgst -sha256 ${files[*]}"
run -n "dirscry '*' --crc" "env PATH=$root $bin * --crc" \
    -n "rhash --crc32" "rhash --crc32 ${files[*]}"
run -n "dirscry '*' --crc --md5 --sha1 --sha2" "env PATH=$root $bin * --crc --md5 --sha1 --sha2" \
    -n "rhash --crc32 --md5 --sha1 --sha256" "rhash --crc32 --md5 --sha1 --sha256 ${files[*]}"
run -n "dirscry '*' (listing only)" "env PATH=$root $bin *"

big=$(dirname "$root")/hash-4g
mkdir -p "$big"
truncate -s 4G "$big/big.bin"
python3 - "$bin" "$big" <<'PY'
import os, resource, subprocess, sys, time
env = dict(os.environ, PATH=sys.argv[2])
start = time.monotonic()
subprocess.run([sys.argv[1], "big.bin", "--crc", "--md5", "--sha1", "--sha2"], env=env,
               stdout=subprocess.DEVNULL, check=False)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024
print(f"4 GiB file, all four digests: {time.monotonic() - start:.1f} s, peak memory {peak:.1f} MiB")
PY
rm -rf "$big"

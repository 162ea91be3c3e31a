#!/usr/bin/env bash
# Whole-process start-up: dirscry's quick answers, a one-name search of this
# machine's PATH and a SHA-256 of four small files (the run that opens
# libcrypto) against a C++ program that only prints (startup_floor),
# /bin/true and which -a. Prints hyperfine's report, then a table of medians
# and the number of processors.
# Usage: bench/startup.sh [path/to/dirscry [path/to/startup_floor]]
# Installs hyperfine when it is missing (as root, through apt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
ensure_packages hyperfine
bin=$(realpath "${1:-$here/../build/native/dirscry}")
floor=$(realpath "${2:-$(dirname "$bin")/bench/startup_floor}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/digests"
for n in 1 2 3 4; do head -c 65536 /dev/urandom >"$work/digests/f$n.bin"; done
export DIRSCRY_BENCH_DIGESTS="$work/digests"
cd "$work"
hyperfine -N -i --warmup 50 --min-runs 300 --style basic --export-json "$work/times.json" \
  -n "dirscry -vs" "$bin -vs" \
  -n "dirscry -h" "$bin -h" \
  -n "dirscry -of=bad x (error)" "$bin -of=bad x" \
  -n "startup floor" "$floor" \
  -n "/bin/true" "/bin/true" \
  -n "dirscry python3" "$bin python3" \
  -n "dirscry * --sha2 (4 files)" "$bin * --sha2 --var=DIRSCRY_BENCH_DIGESTS" \
  -n "which -a python3" "which -a python3"
python3 - "$work/times.json" <<'PY'
import json, os, sys
results = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
floor = results["startup floor"]
print("\n| command | median | vs. floor |\n|---|---|---|")
for name, median in results.items():
    print(f"| `{name}` | {median * 1000:.2f} ms | {median / floor:.2f}x |")
print(f"\n`dirscry python3` / `which -a python3`: "
      f"{results['dirscry python3'] / results['which -a python3']:.2f}x")
print(f"processors: {os.cpu_count()}")
PY

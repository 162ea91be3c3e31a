#!/usr/bin/env bash
# Whole-process start-up: dirscry's quick answers, a one-name search of this
# machine's PATH and a SHA-256 of four small files (the run that opens
# libcrypto) against a C++ program that only prints, linked the way dirscry
# is (startup_floor: the C++ runtime linked in) and as any C++ program is
# (startup_floor_shared), /bin/true and which -a. A command-line error, which
# must end with exit code 2, is timed in a run of its own, the only one with
# hyperfine -i. Prints hyperfine's reports, then a table of medians and the
# number of processors.
# Usage: bench/startup.sh [--no-which] [path/to/dirscry [path/to/startup_floor [path/to/startup_floor_shared]]]
#   --no-which  leaves out `which -a python3` (and the ratio against it)
# Installs hyperfine when it is missing (as root, through apt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
with_which=1
if [ "${1:-}" = "--no-which" ]; then
  with_which=0
  shift
fi
source "$here/../scripts/lib.sh"
ensure_packages hyperfine
bin=$(realpath "${1:-$here/../build/native/dirscry}")
floor=$(realpath "${2:-$(dirname "$bin")/bench/startup_floor}")
shared_floor=$(realpath "${3:-$(dirname "$bin")/bench/startup_floor_shared}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/digests"
for n in 1 2 3 4; do head -c 65536 /dev/urandom >"$work/digests/f$n.bin"; done
export DIRSCRY_BENCH_DIGESTS="$work/digests"
cd "$work"
peers=()
[ "$with_which" = 1 ] && peers=(-n "which -a python3" "which -a python3")
options=(-N --warmup 50 --min-runs 300 --style basic)
hyperfine "${options[@]}" --export-json "$work/times.json" \
  -n "dirscry -vs" "$bin -vs" \
  -n "dirscry -h" "$bin -h" \
  -n "startup floor (linked as dirscry)" "$floor" \
  -n "startup floor (C++ runtime shared)" "$shared_floor" \
  -n "/bin/true" "/bin/true" \
  -n "dirscry python3" "$bin python3" \
  -n "dirscry * --sha2 (4 files)" "$bin * --sha2 --var=DIRSCRY_BENCH_DIGESTS" \
  "${peers[@]}"
code=0
"$bin" -of=bad x >/dev/null 2>&1 || code=$?
[ "$code" -eq 2 ] || { echo "dirscry -of=bad x ended with $code, not 2" >&2; exit 1; }
hyperfine "${options[@]}" -i --export-json "$work/error.json" \
  -n "dirscry -of=bad x (error, exit 2)" "$bin -of=bad x"
python3 - "$work/times.json" "$work/error.json" <<'PY'
import json, os, sys
results = {}
for path in sys.argv[1:]:
    results.update({r["command"]: r["median"] for r in json.load(open(path))["results"]})
floor = results["startup floor (linked as dirscry)"]
shared = results["startup floor (C++ runtime shared)"]
print("\n| command | median | vs. floor (linked as dirscry) | vs. floor (runtime shared) |")
print("|---|---|---|---|")
for name, median in results.items():
    print(f"| `{name}` | {median * 1000:.2f} ms | {median / floor:.2f}x | {median / shared:.2f}x |")
if "which -a python3" in results:
    print(f"\n`dirscry python3` / `which -a python3`: "
          f"{results['dirscry python3'] / results['which -a python3']:.2f}x")
print(f"processors: {os.cpu_count()}")
PY

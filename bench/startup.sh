#!/usr/bin/env bash
# Whole-process start-up: dirscry's quick answers against the floor of loading
# its libraries, /bin/true and a small script (which -a sh). Prints hyperfine's
# report, then a table of medians.
# Usage: bench/startup.sh [path/to/dirscry [path/to/startup_floor]]   (needs hyperfine)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(realpath "${1:-$here/../build/native/dirscry}")
floor=$(realpath "${2:-$(dirname "$bin")/bench/startup_floor}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
hyperfine -N -i --warmup 50 --min-runs 300 --style basic --export-json "$work/times.json" \
  -n "dirscry -vs" "$bin -vs" \
  -n "dirscry -h" "$bin -h" \
  -n "dirscry -of=bad x (error)" "$bin -of=bad x" \
  -n "startup floor" "$floor" \
  -n "/bin/true" "/bin/true" \
  -n "which -a sh" "which -a sh"
python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
floor = next(r["median"] for r in results if r["command"] == "startup floor")
print("\n| command | median | vs. floor |\n|---|---|---|")
for r in results:
    print(f"| `{r['command']}` | {r['median'] * 1000:.2f} ms | {r['median'] / floor:.2f}x |")
PY

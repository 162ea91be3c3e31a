# Shared by the benchmark scripts (sourced): one table row per comparison.
# shellcheck shell=bash

# ratio NAME A B: one hyperfine run of the two commands (-N, 2 warm-ups, at
# least 10 runs); prints "| NAME | mean A | mean B | A / B | cores |". Needs
# $json (a scratch directory) and $cores.
ratio() {
  local name=$1 a=$2 b=$3
  hyperfine -N --warmup 2 --min-runs 10 --style none --export-json "$json/r.json" \
    -n a "$a" -n b "$b" >/dev/null
  python3 - "$json/r.json" "$name" "$cores" <<'PY'
import json, sys
a, b = json.load(open(sys.argv[1]))["results"]
print(f"| {sys.argv[2]} | {a['mean'] * 1000:.1f} ms | {b['mean'] * 1000:.1f} ms | "
      f"{a['mean'] / b['mean']:.3f}x | {sys.argv[3]} |")
PY
}

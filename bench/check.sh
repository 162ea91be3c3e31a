#!/usr/bin/env bash
# --check of a checksum file of 100,000 lines against sha256sum -c on every
# core over the same lines: the search benchmark's 100,000 files (0-4 KiB
# each, on tmpfs; bench/make_search_tree.sh), their sha256sum lines in one
# file for dirscry, and the same lines split into one part per core for
# sha256sum -c, the parts checked side by side (xargs -P). Also the same at
# one thread against one sha256sum -c, and a file of 64 large files
# (bench/make_hash_files.sh, 1 GiB) the same two ways. Each row is one
# hyperfine run of both commands (-N, 2 warm-ups, at least 10 runs, means);
# the rows marked "interleaved" run the two commands in turn, 2 warm-ups and
# 21 runs each, and give medians, which a machine whose load changes by the
# second (other work on it) moves less.
# Usage: bench/check.sh [path/to/dirscry]
# Installs hyperfine when it is missing (as root, through apt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../scripts/lib.sh"
ensure_packages hyperfine coreutils
bin=$(realpath "${1:-$here/../build/native/dirscry}")
cores=$(nproc)
echo "cores: $cores (usable by this process)"

json=$(mktemp -d)
trap 'rm -rf "$json"' EXIT
source "$here/ratio.sh"

# sums NAME FILE...: NAME.txt with the files' sha256sum lines, and NAME.parts
# naming its split into one part per core.
sums() {
  local name=$1
  shift
  printf '%s\0' "$@" | xargs -0 sha256sum >"$json/$name.txt"
  mkdir -p "$json/$name"
  split -n "l/$cores" -d -a 3 "$json/$name.txt" "$json/$name/part."
  ls "$json/$name"/part.* >"$json/$name.parts"
  echo "$name: $(wc -l <"$json/$name.txt") lines in $(wc -l <"$json/$name.parts") parts"
}

dirs=$("$here/make_search_tree.sh")
IFS=: read -ra dir_list <<<"$dirs"
mapfile -d '' small < <(find "${dir_list[@]}" -type f -print0)
sums small "${small[@]}"
hash_root=$("$here/make_hash_files.sh")
sums large "$hash_root"/*.bin

# interleaved NAME A B: A and B in turn; prints the medians as ratio does.
interleaved() {
  python3 - "$1" "$2" "$3" "$cores" <<'PY'
import shlex, statistics, subprocess, sys, time
name, a, b, cores = sys.argv[1:]
def run(command):
    start = time.monotonic()
    subprocess.run(shlex.split(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=True)
    return time.monotonic() - start
for _ in range(2):
    run(a), run(b)
times = [(run(a), run(b)) for _ in range(21)]
ma, mb = (statistics.median(t[i] for t in times) for i in (0, 1))
print(f"| {name} (interleaved, medians) | {ma * 1000:.1f} ms | {mb * 1000:.1f} ms | "
      f"{ma / mb:.3f}x | {cores} |")
PY
}

echo
echo "| comparison | dirscry | sha256sum | dirscry / sha256sum | cores |"
echo "|---|---|---|---|---|"
interleaved "small: --check / sha256sum -c, xargs -P $cores" \
  "$bin --check=$json/small.txt" "xargs -P $cores -n 1 -a $json/small.parts sha256sum -c"
for set in small large; do
  ratio "$set: --check / sha256sum -c, xargs -P $cores" \
    "$bin --check=$json/$set.txt" "xargs -P $cores -n 1 -a $json/$set.parts sha256sum -c"
  ratio "$set: --check -j 1 / one sha256sum -c" \
    "$bin --check=$json/$set.txt -j 1" "sha256sum -c $json/$set.txt"
done

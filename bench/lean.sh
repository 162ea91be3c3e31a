#!/usr/bin/env bash
# Lean and quick: each row is ONE hyperfine run (-N, warm-ups, medians) of
# dirscry now, dirscry before (when a second binary is given) and the row's
# peer, on every core and then pinned to two (taskset -c 0,1: hyperfine and
# all it runs). Rows:
#   - '*' names only to a pipe, 100,000 files in 200 directories (PATH)
#     against find -mindepth 2 -maxdepth 2 -printf '%p\n'
#   - '*' -l over the same tree against ls -l
#   - python3 -x and python3 over this machine's PATH against which -a python3
#   - -vs against a C++ program that prints one line, linked as any C++
#     program is (startup_floor_shared)
#   - '*.dll' -vi over 700 DLLs against the plain listing of the same files
#   - rows with no peer, before against now only: -h, '*' --sha2 over 64 files
# Then the sizes of the packages in PACKAGES (default build/packages, made by
# scripts/package) and, with --before-packages DIR, of the ones in DIR.
# Usage: bench/lean.sh [--before-packages DIR] [path/to/dirscry [path/to/dirscry-before]]
# Installs hyperfine when it is missing (as root, through apt).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
before_packages=
if [ "${1:-}" = "--before-packages" ]; then
  before_packages=$(realpath "$2")
  shift 2
fi
source "$here/../scripts/lib.sh"
ensure_packages hyperfine util-linux findutils
bin=$(realpath "${1:-$here/../build/native/dirscry}")
before=${2:+$(realpath "$2")}
floor=$(realpath "$(dirname "$bin")/bench/startup_floor_shared")
packages=$(realpath "${PACKAGES:-$here/../build/packages}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dirs=$("$here/make_search_tree.sh")
root=$(dirname "${dirs%%:*}")
IFS=: read -ra dir_list <<<"$dirs"
dll_root=$("$here/make_dll_dir.sh")
hash_root=$("$here/make_hash_files.sh")
path_pieces=$(tr : '\n' <<<"$PATH" | grep -c .)
echo "processors: $(nproc); PATH: $path_pieces pieces; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# Every command must succeed: none is timed with -i.
check() {
  "$@" >/dev/null 2>&1 || { echo "lean.sh: '$*' failed" >&2; exit 1; }
}

# The floor of `dirscry python3`: a C program that starts and reads each
# directory of PATH once (duplicates by their real path left out, as dirscry
# lists a directory reached under a second name once) with getdents64 into
# one 64 KiB buffer, as the listing does, and does nothing else.
cat >"$work/dir_read_floor.c" <<'C'
#define _GNU_SOURCE
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>
int main(int argc, char** argv) {
  static char buf[65536];
  for (int i = 1; i < argc; ++i) {
    int fd = open(argv[i], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    while (syscall(SYS_getdents64, fd, buf, sizeof buf) > 0) {
    }
    close(fd);
  }
  return 0;
}
C
cc -O2 -o "$work/dir_read_floor" "$work/dir_read_floor.c"
path_dirs=$(tr : '\n' <<<"$PATH" | while read -r d; do [ -d "$d" ] && realpath "$d"; done \
  | awk '!seen[$0]++' | paste -sd' ')
dir_floor="$work/dir_read_floor $path_dirs"

# row ID WARMUP RUNS ARGS PEER [FLOOR]: one hyperfine run of "dirscry ARGS"
# now, before (if given), PEER (if not empty) and FLOOR (if given), standard
# output to a pipe;
# hyperfine runs under $pin (taskset to two cores, or nothing), so that what
# it starts is pinned with no taskset process in the timing.
row() {
  local id=$1 warmup=$2 runs=$3 args=$4 peer=$5 floor_command=${6:-}
  local commands=(-n now "$bin $args")
  [ -n "$before" ] && commands+=(-n before "$before $args")
  [ -n "$peer" ] && commands+=(-n peer "$peer")
  [ -n "$floor_command" ] && commands+=(-n floor "$floor_command")
  ${pin:+$pin} hyperfine -N --output=pipe --warmup "$warmup" --min-runs "$runs" --style none \
    --export-json "$work/$id.json" "${commands[@]}" >/dev/null
  python3 - "$work/$id.json" "$id" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(f"  {sys.argv[2]}: " + ", ".join(
    f"{r['command']} {r['median'] * 1000:.2f} ms" for r in results))
PY
}

# The tree, DLL and digest rows name their directories with --var (no env
# process in the timing); the which and python3 rows use this machine's PATH.
export DIRSCRY_LEAN_TREE=$dirs DIRSCRY_LEAN_DLLS=$dll_root DIRSCRY_LEAN_HASH=$hash_root
for b in "$bin" ${before:+"$before"}; do
  check "$b" python3 -x
  check "$b" python3
  check "$b" -vs
  check "$b" -h
  check "$b" '*' --var=DIRSCRY_LEAN_TREE
  check "$b" '*.dll' -vi --var=DIRSCRY_LEAN_DLLS
done
check which -a python3

measure() {
  local cores=$1
  echo "rows on $cores cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"
  row "names-$cores" 3 30 "* --var=DIRSCRY_LEAN_TREE" \
    "/usr/bin/find $root -mindepth 2 -maxdepth 2 -printf '%p\n'"
  row "long-$cores" 2 10 "* -l --var=DIRSCRY_LEAN_TREE" "/bin/ls -l ${dir_list[*]}"
  row "x-$cores" 50 500 "python3 -x" "/usr/bin/which -a python3" "$bin -vs"
  row "python3-$cores" 50 500 "python3" "/usr/bin/which -a python3" "$dir_floor"
  row "vs-$cores" 50 500 "-vs" "$floor"
  row "h-$cores" 50 500 "-h" ""
  row "vi-$cores" 20 200 "*.dll -vi --var=DIRSCRY_LEAN_DLLS" \
    "$bin *.dll --var=DIRSCRY_LEAN_DLLS"
  row "sha2-$cores" 2 10 "* --sha2 --var=DIRSCRY_LEAN_HASH" ""
}

pin=
measure "$(nproc)"
two=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(f"{c[0]},{c[1]}")')
pin="taskset -c $two"
measure 2

python3 - "$work" "$(nproc)" "$path_pieces" <<'PY'
import json, os, sys
work, cores, pieces = sys.argv[1], sys.argv[2], sys.argv[3]
rows = [
    ("names", "`'*'` names only to a pipe / `find -mindepth 2 -maxdepth 2 -printf '%p\\n'`", 1.0),
    ("long", "`'*' -l` / `ls -l`", 0.3),
    ("x", f"`python3 -x` ({pieces}-piece PATH) / `which -a python3`", 1.5),
    ("python3", f"`python3` ({pieces}-piece PATH) / `which -a python3`", 2.0),
    ("vs", "`-vs` / C++ program printing one line (runtime shared, -O2)", 1.3),
    ("vi", "`'*.dll' -vi` / `'*.dll'`, 700 DLLs", 1.3),
    ("h", "`-h`", None),
    ("sha2", "`'*' --sha2`, 64 files of 16 MiB", None),
]
print("\n| row | cores | before | now | peer | now / peer | before / peer | target | | floor / peer |")
print("|---|---|---|---|---|---|---|---|---|---|")
for count in (cores, "2"):
    for key, name, target in rows:
        path = os.path.join(work, f"{key}-{count}.json")
        res = {r["command"]: r["median"] * 1000 for r in json.load(open(path))["results"]}
        now, before, peer = res.get("now"), res.get("before"), res.get("peer")
        floor = res.get("floor")
        cell = lambda v: f"{v:.2f} ms" if v is not None else ""
        ratio = lambda v: f"{v / peer:.2f}×" if v is not None and peer else ""
        if target is None:
            verdict = "" if before is None else (
                "not slower" if now <= before * 1.05 else "**slower**")
            tgt = "not slower than before"
        else:
            verdict = "met" if now / peer <= target else "**not met**"
            tgt = f"≤ {target}×"
        print(f"| {name} | {count} | {cell(before)} | {cell(now)} | {cell(peer)} | "
              f"{ratio(now)} | {ratio(before)} | {tgt} | {verdict} | {ratio(floor)} |")
PY

sizes() {
  local dir=$1 label=$2 deb zip
  deb=$(ls "$dir"/*.deb 2>/dev/null | head -n 1 || true)
  zip=$(ls "$dir"/*.zip 2>/dev/null | head -n 1 || true)
  [ -n "$deb" ] && echo "$label .deb: $(stat -c %s "$deb") B; Installed-Size:" \
    "$(dpkg-deb --field "$deb" Installed-Size) KiB ($(basename "$deb"))"
  [ -n "$zip" ] && echo "$label zip: $(stat -c %s "$zip") B ($(basename "$zip"))"
  [ -n "$deb$zip" ] || echo "$label: no packages in $dir (scripts/package makes them)"
}
echo
sizes "$packages" now
[ -n "$before_packages" ] && sizes "$before_packages" before
echo "targets: Installed-Size ≤ 6 MB, .deb ≤ 3 MB, zip no larger than before"

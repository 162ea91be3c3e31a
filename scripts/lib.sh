# Shared by scripts/run and scripts/test: package lists and set-up steps.
# shellcheck shell=bash

DIRSCRY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages for building and testing the Linux target.
NATIVE_PACKAGES=(g++ cmake ninja-build pkg-config libssl-dev libdeflate-dev libicu-dev
                 libxxhash-dev libgtest-dev libgmock-dev libbenchmark-dev python3 python3-pytest)
# ... and for the Windows target, cross-built and tested under Wine, with its
# installer (wixl builds it, msitools' msibuild adds what wixl cannot write).
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix googletest wine wine64 wixl msitools)
# ... and for the short fuzzing run of the test command.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# ... and for scripts/pictures (rich turns the program's coloured output
# into the README's SVG pictures).
PICTURE_PACKAGES=(python3-rich)
# ... and for the tests of the manual page, the shell completions, the
# packages and the README's pictures (groff and man to render the page, the
# three shells; dpkg-shlibdeps and file, which CPack's Debian generator runs;
# a YAML reader for the winget manifests).
DOCS_TEST_PACKAGES=(groff-base man-db bash zsh fish dpkg-dev file python3-yaml "${PICTURE_PACKAGES[@]}")
# ... and for the tests on a slow network share (a FUSE file system that
# delays every request; skipped where the machine cannot mount it).
SLOW_SHARE_TEST_PACKAGES=(fuse3 libfuse3-dev)
# ... and for scripts/package.
PACKAGE_PACKAGES=(dpkg-dev file lintian gzip)

# ensure_packages PKG...: installs whichever of the packages are missing.
# As root it runs apt-get (update once, then install); otherwise it prints
# the one command to run and fails.
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || return 1
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || return 1
}

build_preset() {
  local preset=$1
  local log="$DIRSCRY_ROOT/build/$preset-build.log"
  mkdir -p "$DIRSCRY_ROOT/build"
  if [ ! -f "$DIRSCRY_ROOT/build/$preset/build.ninja" ]; then
    cmake --preset "$preset" -S "$DIRSCRY_ROOT" >"$log" 2>&1 || { cat "$log" >&2; return 1; }
  fi
  cmake --build --preset "$preset" -j "$(nproc)" >"$log" 2>&1 || { tail -n 80 "$log" >&2; return 1; }
}

# The Windows tests share one Wine prefix and one Wine server under build/.
wine_env() {
  export WINEPREFIX="$DIRSCRY_ROOT/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
}

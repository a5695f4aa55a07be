#!/usr/bin/env bash
# package.sh [BUILD_DIR]: makes the Debian package posbench_<version>_amd64.deb in
# BUILD_DIR (build/ by default) and checks it with lintian, which must find no error.
# A new BUILD_DIR is configured like scripts/run.sh does it (no tests); one that exists
# keeps its options. Prints the package's path last.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$top/build}" && cd "${1:-$top/build}" && pwd)
jobs=${POSBENCH_JOBS:-$(nproc)}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOSBENCH_TESTS=OFF \
    >/dev/null
fi
cmake --build "$build" -j "$jobs" >/dev/null
rm -f "$build"/posbench_*_amd64.deb
if ! (cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1); then
  cat "$build/cpack.log" >&2
  exit 1
fi
deb=$(ls "$build"/posbench_*_amd64.deb)
if command -v lintian >/dev/null; then
  echo "lintian $(basename "$deb"):" >&2
  lintian "$deb" >&2 || { echo "$0: lintian found errors" >&2; exit 1; }
fi
echo "$deb"

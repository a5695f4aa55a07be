#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, the build
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# bounded time, the real-window tests under a virtual X server, and the tools on real
# kernel serial drivers in a virtual machine (once, on the plain build). It builds in folders
# of its own (build-test, build-asan, build-fuzz), never in build/, which run.sh uses;
# the scripts it calls get the test build folder as their first argument.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
jobs=${POSBENCH_JOBS:-$(nproc)}
build=build-test
# A test that hangs fails on its own after this long and is named, instead of holding
# the whole run until CI gives up; a test with a longer need sets its own TIMEOUT.
test_timeout=${POSBENCH_TEST_TIMEOUT:-600}

echo "== plain build"
bash scripts/build.sh "$build" -DPOSBENCH_WERROR=ON
ctest --timeout "$test_timeout" --test-dir "$build" --output-on-failure -j "$jobs" -LE 'gui|kernel'
bash scripts/test-memcheck.sh "$build"
bash scripts/tidy.sh "$build"

echo "== real windows (xvfb)"
if ctest --test-dir "$build" -N -L gui | grep 'Total Tests: [1-9]' >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --timeout "$test_timeout" --test-dir "$build" --output-on-failure -L gui
fi
bash scripts/test-package.sh "$build"

echo "== real kernel drivers (QEMU)"
ctest --timeout "$test_timeout" --test-dir "$build" --output-on-failure -L kernel

bash scripts/test-windows.sh build-windows "$build"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build-asan -DPOSBENCH_WERROR=ON -DPOSBENCH_SANITIZE=ON -DPOSBENCH_GUI=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --timeout "$test_timeout" --test-dir build-asan --output-on-failure -j "$jobs" -LE 'gui|kernel'

if [ -f fuzz/CMakeLists.txt ]; then
  echo "== fuzz targets"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOSBENCH_FUZZ=ON -DPOSBENCH_GUI=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_all
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    echo "-- $name"
    timeout 600 "$target" -max_total_time="${POSBENCH_FUZZ_SECONDS:-30}" -max_len=300 "$corpus" 2>&1 | tail -n 3
    rm -rf "$corpus"
  done
fi
echo "== all tests passed"

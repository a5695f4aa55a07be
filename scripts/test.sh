#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the plain build, the build
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz targets for a
# bounded time, the real-window tests under a virtual X server, and the tools on real
# kernel serial drivers in a virtual machine (once, on the plain build). It builds in folders
# of its own (build-test, build-asan, build-fuzz), never in build/, which run.sh uses;
# the scripts it calls get the test build folder as their first argument.
# Each stage shows one line (its progress, rewritten in place on a terminal, then how it
# ended) and writes everything it prints to its own log in build-test/logs; the whole log
# is shown only when the stage fails, and its path always.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=${POSBENCH_JOBS:-$(nproc)}
build=build-test
logs=$top/$build/logs
# A test that hangs fails on its own after this long and is named, instead of holding
# the whole run until CI gives up; a test with a longer need sets its own TIMEOUT.
test_timeout=${POSBENCH_TEST_TIMEOUT:-600}
mkdir -p "$logs"
tty=0
[ -t 1 ] && tty=1

# progress NAME: reads a stage's output and, on a terminal, keeps one line saying how far
# it is (ninja's steps, ctest's tests).
progress() {
  local name=$1 line
  while IFS= read -r line; do
    [ "$tty" -eq 1 ] || continue
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      printf '\r\033[K%s: building, step %s of %s' "$name" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    elif [[ $line =~ ^\ *([0-9]+)/\ *([0-9]+)\ Test ]]; then
      printf '\r\033[K%s: test %s of %s' "$name" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
    fi
  done
  [ "$tty" -eq 1 ] && printf '\r\033[K'
  return 0
}

# stage NAME COMMAND...: runs one stage with its output in logs/NAME.log.
stage() {
  local name=$1
  shift
  local log=$logs/${name// /-}.log started=$SECONDS status summary
  [ "$tty" -eq 1 ] && printf '%s: starting' "$name"
  set +e
  (set -e; "$@") 2>&1 | tee "$log" | progress "$name"
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    cat "$log"
    echo "$name: FAILED (exit $status) after $((SECONDS - started)) s; the whole log is above and in $log"
    exit "$status"
  fi
  # ctest's count, or what a script said it skipped.
  summary=$(grep -E '^[0-9]+% tests passed|skipped' "$log" | tail -n 1 || true)
  echo "$name: passed in $((SECONDS - started)) s${summary:+ ($summary)}; log: $log"
}

gui_tests() {
  if ctest --test-dir "$build" -N -L gui | grep 'Total Tests: [1-9]' >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" \
      ctest --timeout "$test_timeout" --test-dir "$build" --output-on-failure -L gui
  fi
}

fuzz_targets() {
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPOSBENCH_FUZZ=ON -DPOSBENCH_GUI=OFF
  cmake --build build-fuzz -j "$jobs" --target fuzz_all
  local target name corpus
  for target in build-fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    corpus=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    echo "-- $name"
    timeout 600 "$target" -max_total_time="${POSBENCH_FUZZ_SECONDS:-30}" -max_len=300 "$corpus" 2>&1
    rm -rf "$corpus"
  done
}

stage "packages" bash scripts/install-deps.sh
stage "plain build" bash scripts/build.sh "$build" -DPOSBENCH_WERROR=ON
stage "plain tests" ctest --timeout "$test_timeout" --test-dir "$build" --output-on-failure \
  -j "$jobs" -LE 'gui|kernel'
stage "memcheck" bash scripts/test-memcheck.sh "$build"
stage "clang-tidy" bash scripts/tidy.sh "$build"
stage "real windows (xvfb)" gui_tests
stage "Debian package" bash scripts/test-package.sh "$build"
stage "real kernel drivers (QEMU)" ctest --timeout "$test_timeout" --test-dir "$build" \
  --output-on-failure -L kernel
stage "Windows build under Wine" bash scripts/test-windows.sh build-windows "$build"
stage "sanitizers build" bash scripts/build.sh build-asan -DPOSBENCH_WERROR=ON \
  -DPOSBENCH_SANITIZE=ON -DPOSBENCH_GUI=OFF
stage "sanitizers tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --timeout "$test_timeout" --test-dir build-asan --output-on-failure -j "$jobs" -LE 'gui|kernel'
if [ -f fuzz/CMakeLists.txt ]; then
  stage "fuzz targets" fuzz_targets
fi
echo "all tests passed; the logs are in $logs"

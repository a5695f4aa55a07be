#!/usr/bin/env bash
# test-memcheck.sh BUILD_DIR: both programs' dialogs, run headless by their test
# suites and by a short soak against the virtual device programs, under valgrind's
# memcheck. Any memory error or any block definitely lost fails.
set -euo pipefail
build=${1:?usage: test-memcheck.sh BUILD_DIR}
memcheck=(valgrind -q --error-exitcode=1 --errors-for-leak-kinds=definite --leak-check=full
  --track-fds=no)
# Terminal ioctls valgrind does not know (TIOCEXCL, TIOCNXCL) are only noted: not errors.
quiet() { grep -v -E 'unhandled ioctl|spurious value errors|README_MISSING_SYSCALL' || true; }

run() {
  echo "-- memcheck: $*"
  # A program that hangs under valgrind fails after this long (timeout's status 124).
  timeout "${POSBENCH_MEMCHECK_TIMEOUT:-900}" "${memcheck[@]}" "$@" > "$log" 2>&1 && status=0 || status=$?
  quiet < "$log" | tail -n 5
  if [ "$status" -ne 0 ]; then
    quiet < "$log"
    echo "memcheck failed ($status): $*"
    exit 1
  fi
}

echo "== valgrind memcheck"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run "$build/tests/scale/dialog/test_valmora"
run "$build/tests/printer/dialog/test_corvane"
run "$build/bench/soak_bench" --weights 20 --receipts 3 --check

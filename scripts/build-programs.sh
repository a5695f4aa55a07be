#!/usr/bin/env bash
# build-programs.sh DIR: builds what scripts/run.sh runs (the two tools, the virtual
# devices, the drawer program, the waves, posbench-devices), not the tests, into DIR,
# showing one progress line. The full output goes to DIR/build.log; on a failure its
# end is shown.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
jobs=${POSBENCH_JOBS:-$(nproc)}
mkdir -p "$dir"
log=$dir/build.log
if ! cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPOSBENCH_TESTS=OFF \
  >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "$0: configuring failed; the whole output is in $log" >&2
  exit 1
fi
# Ninja starts each step with "[done/total]": that becomes the one line, rewritten in
# place on a terminal and printed once at the end otherwise.
tty=0
[ -t 1 ] && tty=1
last=""
set +e
cmake --build "$dir" --target programs -j "$jobs" 2>&1 | tee -a "$log" | {
  while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      last="building: ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps"
      [ "$tty" -eq 1 ] && printf '\r\033[K%s' "$last"
    fi
  done
  [ "$tty" -eq 1 ] && printf '\r\033[K'
  echo "${last:-building: nothing to do} (log: $log)"
}
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  grep -v '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 40 >&2
  echo "$0: the build failed; the whole output is in $log" >&2
  exit "$status"
fi

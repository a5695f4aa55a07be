#!/usr/bin/env bash
# demo-valmora.sh [BUILD_DIR] [--keep] [SCALE OPTIONS...]: Valmora on the virtual scale.
# Build first (by default into build/: bash scripts/build-programs.sh build). The virtual
# scale is COM7 in a device namespace of the demo's own under /tmp, and stops when
# Valmora ends; the folder is removed then, unless --keep is given. The closing summary
# goes to the file $POSBENCH_DEMO_SUMMARY when that is set, else to the output. Other
# options go to the scale, e.g. --status 10 for a scale in motion or --silent for one
# that never answers (virtual-scale --help lists them).
# With a real scale connected, run build/scale/valmora alone: it uses the machine's
# own ports.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_arg=$top/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  build_arg=$1
  shift
fi
keep=0
scale_options=()
for arg in "$@"; do
  if [ "$arg" = "--keep" ]; then keep=1; else scale_options+=("$arg"); fi
done
build=$(cd "$build_arg" && pwd)

valmora=$build/scale/valmora
scale=$build/devices/virtual-scale/virtual-scale
for program in "$valmora" "$scale"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is not built; run: bash scripts/build-programs.sh $build" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/valmora-demo.XXXXXX)
export POSBENCH_DEVICES=$work/devices
scale_log=$work/virtual-scale.log

"$scale" COM7 "${scale_options[@]}" >"$scale_log" 2>&1 &
scale_pid=$!
stop_scale() {
  if kill -0 "$scale_pid" 2>/dev/null; then
    kill -TERM "$scale_pid"
    wait "$scale_pid" || true
  fi
}
trap 'stop_scale; [ "$keep" -eq 1 ] || rm -rf "$work"' EXIT

for _ in $(seq 50); do
  grep -q '^COM7 -> ' "$scale_log" 2>/dev/null && break
  if ! kill -0 "$scale_pid" 2>/dev/null; then
    echo "$0: the virtual scale did not start:" >&2
    cat "$scale_log" >&2
    exit 1
  fi
  sleep 0.1
done

echo "The virtual scale is COM7. In Valmora: choose 7 under Comm Port, press Open Port,"
echo "OK the configuration, then GET WEIGHT (Verbose or HEX first for the other view)."
echo "EXIT when done."
status=0
"$valmora" || status=$?

stop_scale
summary() {
  echo "Valmora ended (status $status). What the scale saw:"
  sed -n '2,$p' "$scale_log" | grep -v ' removed$' || echo "  no request"
  if [ "$keep" -eq 1 ]; then
    echo "Kept: the scale's log $scale_log (remove it all with: rm -r $work)"
  else
    echo "The scale's log was in $work, removed now; run with --keep to keep it."
  fi
}
# Under run.sh the summary goes to a file, so that it is not mixed with Corvane's.
if [ -n "${POSBENCH_DEMO_SUMMARY:-}" ]; then
  summary >"$POSBENCH_DEMO_SUMMARY"
else
  echo
  summary
fi
exit "$status"

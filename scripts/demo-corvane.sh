#!/usr/bin/env bash
# demo-corvane.sh [BUILD_DIR] [--keep]: Corvane on the virtual printer. Build first (by
# default into build/: bash scripts/build-programs.sh build). Everything the demo makes
# stays in one new directory under /tmp: its own device namespace with the virtual printer
# as COM3, its own drive C with the sample drawer program, the receipt images and the
# logs. The directory is removed when the demo ends, unless --keep is given. The closing
# summary goes to the file $POSBENCH_DEMO_SUMMARY when that is set, else to the output.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build_arg=$top/build
keep=0
for arg in "$@"; do
  case "$arg" in
    --keep) keep=1 ;;
    *) build_arg=$arg ;;
  esac
done
build=$(cd "$build_arg" && pwd)

corvane=$build/printer/corvane
printer=$build/devices/virtual-printer/virtual-printer
for program in "$corvane" "$printer" "$build/devices/drawer/drovak.exe"; do
  if [ ! -x "$program" ]; then
    echo "$0: $program is not built; run: bash scripts/build-programs.sh $build" >&2
    exit 1
  fi
done

work=$(mktemp -d /tmp/corvane-demo.XXXXXX)
export POSBENCH_DEVICES=$work/devices
export POSBENCH_DRIVE_C=$work/drive_c
receipts=$work/receipts
printer_log=$work/virtual-printer.log
# The drawer program writes drawer.log in its working directory, c:\pos.
drawer_log=$POSBENCH_DRIVE_C/pos/drawer.log

bash "$top/devices/drawer/install-drawer.sh" "$build" >/dev/null

"$printer" COM3 --out "$receipts" >"$printer_log" 2>&1 &
printer_pid=$!
stop_printer() {
  if kill -0 "$printer_pid" 2>/dev/null; then
    kill -TERM "$printer_pid"
    wait "$printer_pid" || true
  fi
}
remove_work() {
  [ "$keep" -eq 1 ] || rm -rf "$work"
}
trap 'stop_printer; remove_work' EXIT

for _ in $(seq 50); do
  grep -q '^COM3 -> ' "$printer_log" 2>/dev/null && break
  if ! kill -0 "$printer_pid" 2>/dev/null; then
    echo "$0: the virtual printer did not start:" >&2
    cat "$printer_log" >&2
    exit 1
  fi
  sleep 0.1
done

echo "The virtual printer is COM3. In Corvane: press COM3, OK the line settings, then"
echo "Print Sample, Print Barber Pole, Drawer 1 ... and Exit when done."
status=0
(cd "$build/printer" && exec "$corvane") || status=$?

stop_printer
summary() {
  shopt -s nullglob
  local images=("$receipts"/receipt-*.png)
  echo "Corvane ended (status $status)."
  if [ "$keep" -eq 1 ]; then
    echo "Kept in $work (remove it with: rm -r $work):"
    if [ ${#images[@]} -gt 0 ]; then
      echo "  receipt images:      ${images[*]}"
    else
      echo "  receipt images:      none printed (they go to $receipts)"
    fi
    echo "  printer command log: $printer_log"
    if [ -f "$drawer_log" ]; then
      echo "  drawer log:          $drawer_log"
    else
      echo "  drawer log:          no drawer opened (it goes to $drawer_log)"
    fi
  else
    echo "${#images[@]} receipt image(s), the printer's command log and the drawer log were in"
    echo "$work, removed now; run with --keep to keep them."
  fi
}
# Under run.sh the summary goes to a file, so that it is not mixed with Valmora's.
if [ -n "${POSBENCH_DEMO_SUMMARY:-}" ]; then
  summary >"$POSBENCH_DEMO_SUMMARY"
else
  echo
  summary
fi
exit "$status"

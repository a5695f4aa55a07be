#!/usr/bin/env bash
# check_encoder_receipts.sh PRINT_STREAM: receipts made by an ESC/POS encoder the
# project did not write (npm, run by the machine's Node.js) go through the virtual
# printer as each model. Every command must decode (nothing unknown, nothing refused),
# the tickets must show exactly the receipts' text lines, and zbarimg must read every
# barcode and QR code back from the PNGs.
# check_encoder_receipts.sh PRINT_STREAM VIRTUAL_PRINTER: the same receipts printed to
# the virtual-printer program serving raw TCP, each sent by Node.js through a plain
# socket as a point-of-sale program prints to a network printer, with a status request
# after it that must be answered.
set -euo pipefail
print_stream=$1
virtual_printer=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
for tool in node npm zbarimg; do
  if ! command -v "$tool" >/dev/null; then
    if [ "${CI:-}" = true ]; then
      echo "FAIL: $tool is not installed (scripts/packages.txt lists it)"
      exit 1
    fi
    echo "SKIPPED: $tool is not installed"
    exit 77
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy, so that parallel runs never share a node_modules folder.
cp "$here/package.json" "$here/package-lock.json" "$here/make_receipts.mjs" \
  "$here/send_over_tcp.mjs" "$work/"
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

# print_receipt MODEL FILE OUTDIR: the tickets in OUTDIR, the printer's log in
# OUTDIR/log.txt.
print_receipt() {
  if [ -z "$virtual_printer" ]; then
    "$print_stream" "$1" "$2" "$3"
    return
  fi
  local log="$3/log.txt" port="" pid
  POSBENCH_DEVICES="$work/devices" POSBENCH_LOCK_DIR="$work" \
    "$virtual_printer" COM9 --tcp=0 --model "$1" --out "$3" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    port=$(sed -n 's|^COM9 -> tcp://127\.0\.0\.1:\([0-9]*\) .*|\1|p' "$log")
    [ -n "$port" ] && break
    sleep 0.1
  done
  if [ -n "$port" ]; then
    (cd "$work" && node send_over_tcp.mjs 127.0.0.1 "$port" "$2") || fail "$2: not sent"
    for _ in $(seq 200); do
      grep -q "tool disconnected" "$log" && break
      sleep 0.1
    done
  else
    fail "$2: the printer did not start"
  fi
  kill "$pid"
  wait "$pid" || true
}

# model, columns of font A
for run in "80mm 48" "default 48"; do
  set -- $run
  model=$1
  receipts="$work/$model"
  mkdir -p "$receipts"
  (cd "$work" && node make_receipts.mjs "$receipts" "$2")
  for bin in "$receipts"/*.bin; do
    name=$(basename "$bin" .bin)
    out="$receipts/$name.out"
    mkdir -p "$out"
    print_receipt "$model" "$bin" "$out"
    what="$model/$name"
    if grep -E "unknown command|stream ended|not printed|not on this printer|no QR|does not fit" \
        "$out/log.txt"; then
      fail "$what: commands the printer did not take"
    fi
    [ -f "$out/tickets.html" ] || fail "$what: no tickets.html"
    while IFS= read -r entry; do
      grep -q -F -- "$entry" "$out/log.txt" || fail "$what: the log lacks \"$entry\""
    done <"$receipts/$name.commands"
    # The printed text: every line but rows of bars, image marks and blank lines.
    cat "$out"/receipt-*.txt | grep -v -E '^[| ]*$|^\[image ' | sed -e 's/^ *//' -e 's/ *$//' \
      >"$out/printed.lines"
    if ! diff -u "$receipts/$name.lines" "$out/printed.lines"; then
      fail "$what: printed text differs"
    fi
    for png in "$out"/receipt-*.png; do
      zbarimg -q -Supca.enable=1 -Supce.enable=1 "$png" 2>/dev/null || true
    done | sort >"$out/read.codes"
    if ! diff -u <(sort "$receipts/$name.codes") "$out/read.codes"; then
      fail "$what: codes read back differ"
    fi
  done
done
if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "encoder receipts${virtual_printer:+ over TCP}: decoded, printed and read back"

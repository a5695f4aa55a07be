#!/usr/bin/env bash
# Installs what is missing, builds, and runs both tools. With no hardware named, each
# tool talks to a virtual device in a private device namespace: Valmora to a virtual
# NCI scale as COM7, Corvane to a virtual receipt printer as COM3.
# It builds only the programs (no tests) into build/.
#   bash scripts/run.sh              both tools on the virtual devices
#   bash scripts/run.sh --keep       the same, keeping the demos' folders (receipts, logs)
#   bash scripts/run.sh --hardware   both tools on the machine's own serial ports
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build-programs.sh build

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: the tools are dialog windows. Run this from a desktop session" >&2
  echo "(or under xvfb-run to try it blind). Everything is built in build/." >&2
  exit 1
fi

# The two windows stand side by side, Valmora on the left half of the screen and Corvane
# on the right, so that neither covers the other.
if [ "${1:-}" = "--hardware" ]; then
  (cd build/printer && POSBENCH_WINDOW_SIDE=right exec ./corvane) &
  POSBENCH_WINDOW_SIDE=left build/scale/valmora
  wait
  exit 0
fi

keep=()
[ "${1:-}" = "--keep" ] && keep=(--keep)
POSBENCH_WINDOW_SIDE=right bash scripts/demo-corvane.sh build "${keep[@]}" &
corvane_demo=$!
POSBENCH_WINDOW_SIDE=left bash scripts/demo-valmora.sh build "${keep[@]}"
wait "$corvane_demo"

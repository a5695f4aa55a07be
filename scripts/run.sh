#!/usr/bin/env bash
# Installs what is missing, builds, and runs both tools. With no hardware named, each
# tool talks to a virtual device in a private device namespace: Valmora to a virtual
# NCI scale as COM7, Corvane to a virtual receipt printer as COM3.
# It builds only the programs (no tests) and the manual pages into build/, and ends by
# saying where they are: build/bin holds the five programs, build/doc their pages.
#   bash scripts/run.sh              both tools on the virtual devices
#   bash scripts/run.sh --keep       the same, keeping the demos' folders (receipts, logs)
#   bash scripts/run.sh --hardware   both tools on the machine's own serial ports
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build-programs.sh build
cmake --build build --target posbench_man_pages >>build/build.log 2>&1 ||
  { tail -n 20 build/build.log >&2; exit 1; }
# One folder for PATH, so that the README's commands work as written.
mkdir -p build/bin
for program in scale/valmora printer/corvane devices/virtual-scale/virtual-scale \
  devices/virtual-printer/virtual-printer tools/posbench-devices/posbench-devices; do
  ln -sfn "../$program" build/bin/
done
where() {
  echo "The programs are in $top/build/bin (export PATH=\"$top/build/bin:\$PATH\"), their manual pages in $top/build/doc (man -l $top/build/doc/posbench-devices.1.gz)."
}

if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: the tools are dialog windows. Run this from a desktop session" >&2
  echo "(or under xvfb-run to try it blind)." >&2
  where
  exit 1
fi

# The two windows stand side by side, Valmora on the left half of the screen and Corvane
# on the right, so that neither covers the other.
if [ "${1:-}" = "--hardware" ]; then
  (cd build/printer && POSBENCH_WINDOW_SIDE=right exec ./corvane) &
  POSBENCH_WINDOW_SIDE=left build/scale/valmora
  wait
  where
  exit 0
fi

keep=()
[ "${1:-}" = "--keep" ] && keep=(--keep)
# Both demos end together when both windows close: each writes its closing summary to a
# file of its own, and they are shown one after the other, whole.
summaries=$(mktemp -d /tmp/posbench-run.XXXXXX)
trap 'rm -rf "$summaries"' EXIT
status=0
POSBENCH_DEMO_SUMMARY=$summaries/corvane POSBENCH_WINDOW_SIDE=right \
  bash scripts/demo-corvane.sh build "${keep[@]}" &
corvane_demo=$!
POSBENCH_DEMO_SUMMARY=$summaries/valmora POSBENCH_WINDOW_SIDE=left \
  bash scripts/demo-valmora.sh build "${keep[@]}" || status=$?
wait "$corvane_demo" || status=$?
for tool in valmora corvane; do
  echo
  cat "$summaries/$tool" 2>/dev/null || true
done
echo
where
exit "$status"

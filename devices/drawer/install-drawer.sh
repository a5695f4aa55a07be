#!/usr/bin/env bash
# install-drawer.sh [BUILD_DIR]: installs the sample drawer program built in BUILD_DIR as
# <drive C root>/pos/drovak.exe, where the printer tool starts it. With no BUILD_DIR it
# takes the copy beside this script (an installed posbench: <prefix>/lib/posbench).
set -euo pipefail
if [ $# -gt 1 ]; then
  echo "usage: $0 [BUILD_DIR]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  program=$1/devices/drawer/drovak.exe
else
  program=$(dirname "$0")/drovak.exe
fi
if [ ! -x "$program" ]; then
  echo "$0: $program is not built" >&2
  exit 1
fi
root=${POSBENCH_DRIVE_C:-}
if [ -z "$root" ]; then
  data=${XDG_DATA_HOME:-}
  case "$data" in
    /*) ;;
    *) data=$HOME/.local/share ;;
  esac
  root=$data/posbench/drive_c
fi
mkdir -p "$root/pos"
install -m 0755 "$program" "$root/pos/drovak.exe"
echo "$root/pos/drovak.exe"

#!/usr/bin/env bash
# wine-safe.sh COMMAND [ARGS...]: runs a Wine command (wine, wineboot, wineserver) in a
# private mount namespace where every /dev/ttyS* node is /dev/null. Wine gives those
# nodes COM names of their own, and /dev/ttyS0 can be the system console: no Wine
# process may ever reach them. Run every Wine command through this script (as root).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
exec unshare -m sh -c '
  for node in /dev/ttyS*; do
    [ -e "$node" ] || continue
    mount --bind /dev/null "$node" || exit 1
  done
  exec "$@"' wine-safe "$@"

#!/usr/bin/env bash
# window_of.sh PROGRAM TITLE: starts PROGRAM on $DISPLAY and waits (20 s at most) for a
# window with exactly that title to map; prints its WM_CLASS as xprop shows it, then
# ends the program. Fails when no window came. The working directory is left as given.
set -euo pipefail
program=$1
title=$2
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1 || true)
if [ -z "$window" ]; then
  echo "$program: no window \"$title\" mapped" >&2
  exit 1
fi
xprop -id "$window" WM_CLASS

#!/usr/bin/env bash
# check_man_pages.sh PAGE...: every manual page formats without a single warning.
set -euo pipefail
status=0
for page in "$@"; do
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    status=1
  fi
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep '^NAME' >/dev/null; then
    echo "$page: no NAME section"
    status=1
  fi
done
exit "$status"

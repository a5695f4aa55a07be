#!/usr/bin/env bash
# layering_check_test.sh TOP: scripts/check-layering.sh refuses, in each folder, the
# include that folder may not make, and names the folder. Each case is tried alone on
# a copy of the tree.
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$top"/{serial,shell,scale,printer,platform,devices,assets,tools,fuzz,bench,tests,scripts} "$work"/
bash "$work/scripts/check-layering.sh" "$work" >/dev/null

# FILE|INCLUDE|LABEL the check must give
cases=(
  'scale/scale_link.cpp|<termios.h>|the system'\''s code'
  'printer/printer_link.cpp|"platform/comm/posix/termios_io.h"|the system'\''s code'
  'platform/comm/comm.h|"platform/comm/posix/termios_io.h"|a facility header'
  'platform/comm/posix/read_file.cpp|"scale/scale_link.h"|platform/'
  'devices/line/pty_line.cpp|"platform/comm/posix/termios_io.h"|devices/'
  'devices/virtual-scale/virtual_scale.h|"printer/printer_link.h"|devices/'
  'assets/sounds/tool_sounds.h|"shell/main_dlg_base.h"|assets/'
  'tools/posbench-devices/check_run.cpp|"devices/line/device_line.h"|tools/'
  'fuzz/printer_pieces.h|"tests/support/timing.h"|fuzz/'
  'bench/median.h|"tests/kernel/guest_ports.h"|bench/'
  'bench/median.h|"platform/comm/posix/termios_io.h"|bench/ (a private platform header)'
  'tests/support/timing.h|"bench/median.h"|tests/'
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include label <<<"$entry"
  cp "$top/$file" "$work/$file.kept"
  echo "#include $include" >>"$work/$file"
  if output=$(bash "$work/scripts/check-layering.sh" "$work" 2>&1); then
    echo "FAIL: $file including $include passed the check" >&2
    failed=1
  elif ! grep -qF "layering: $label: $file:" <<<"$output"; then
    echo "FAIL: $file including $include: expected '$label', got:" >&2
    echo "$output" >&2
    failed=1
  fi
  mv "$work/$file.kept" "$work/$file"
done
exit "$failed"

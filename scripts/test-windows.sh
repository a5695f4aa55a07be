#!/usr/bin/env bash
# test-windows.sh [WINDOWS_DIR] [LINUX_BUILD_DIR]: cross-builds the Windows tree
# (default build-windows) and runs its tests as .exe under Wine, in one scratch Wine
# prefix, with a COM port mapped onto a virtual scale of the Linux build (default
# build); then both programs in real windows under Wine and Xvfb, and
# posbench-devices.exe check, against the virtual devices (that build's tests/wine); then the installer: install, both programs from the
# installed folder, upgrade, uninstall (tests/wine/installer_test.sh). Every Wine command
# runs through scripts/wine-safe.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
windows=$(realpath -m "${1:-build-windows}")
linux=$(realpath -m "${2:-build}")
bash scripts/build-windows.sh "$windows"

scratch=$(mktemp -d)
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
wine() { bash "$top/scripts/wine-safe.sh" "$@"; }
pids=()
cleanup() {
  wine wineserver -k 2>/dev/null || true
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

echo "== Wine prefix"
wine wineboot -i >/dev/null 2>&1
wine wineserver -w
# Wine's own bitmap "MS Sans Serif" (fonts-wine), which a fresh prefix does not load:
# with it the dialogs get the 6 x 13 base units of that font on Windows.
cp /usr/share/wine/fonts/sserife.fon "$WINEPREFIX/drive_c/windows/Fonts/"

# A virtual scale in a private device namespace, served to Wine through the relay.
export POSBENCH_DEVICES=$scratch/devices
"$linux/devices/virtual-scale/virtual-scale" COM7 --weight 01.23 >"$scratch/scale.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$POSBENCH_DEVICES/COM7" ] && break; sleep 0.05; done
/usr/bin/python3 scripts/wine-pty-relay.py "$(readlink "$POSBENCH_DEVICES/COM7")" >"$scratch/relay" &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/relay" ] && break; sleep 0.05; done
wine wine reg add 'HKLM\Software\Wine\Ports' /v COM7 /d "$(head -n 1 "$scratch/relay")" /f >/dev/null
wine wineserver -k || true
wine wineserver -w

echo "== Windows tests under Wine"
failed=0
for exe in "$windows"/tests/win32/test_win_*.exe; do
  name=$(basename "$exe" .exe)
  # A display, for the console a test opens (Wine's console needs one).
  if ! (cd "$windows/tests/win32" && POSBENCH_SCALE_COM=7 WINEPATH= \
        timeout 300 xvfb-run -a bash "$top/scripts/wine-safe.sh" wine "$exe" --gtest_brief=1 \
        >"$scratch/$name.log" 2>&1); then
    cat "$scratch/$name.log"
    echo "FAILED: $name"
    failed=1
  else
    echo "-- $name: $(grep -E "PASSED|SKIPPED" "$scratch/$name.log" | tr -d "\r" | tr "\n" " ")"
  fi
done

echo "== Windows programs in real windows, and check, under Wine (xvfb)"
if [ -x "$linux/tests/wine/test_wine_windows" ]; then
  POSBENCH_WINDOWS_DIST="$windows/dist" timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$linux/tests/wine/test_wine_windows" --gtest_brief=1 2>&1 | grep -v '^ALSA lib' || failed=1
else
  echo "$linux has no real-window tests (built without windows): skipped"
fi
echo "== The installer under Wine"
wire_test=""
[ -x "$linux/tests/wine/test_wine_windows" ] && wire_test="$linux/tests/wine/test_wine_windows"
installer=0
timeout 900 bash tests/wine/installer_test.sh "$windows" $wire_test || installer=$?
[ "$installer" -eq 0 ] || [ "$installer" -eq 77 ] || failed=1
[ "$failed" -eq 0 ]
echo "== Windows tests passed"

#!/usr/bin/env bash
# installer_test.sh WINDOWS_DIR [WIRE_TEST]: the Windows installer under Wine, in the
# prefix $WINEPREFIX (scripts/test-windows.sh sets it up and runs this). Installs
# WINDOWS_DIR/posbench-VERSION-x64.msi quietly, checks the files, the Start-menu entries
# and the entry in Apps & features, runs WIRE_TEST (the real-window tests of the Linux
# build) against the installed folder, installs a newer build of the same installer over
# it, then uninstalls: no file of ours may be left. Every Wine command runs through
# scripts/wine-safe.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
windows=$(realpath "$1")
wire_test=${2:-}
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
wine() { bash "$top/scripts/wine-safe.sh" "$@"; }
fail() { echo "installer: $*" >&2; exit 1; }
for tool in wixl msiinfo; do
  if ! command -v "$tool" >/dev/null; then
    [ "${CI:-}" = true ] && fail "$tool is missing (msitools, wixl)"
    echo "installer: $tool is missing (msitools, wixl): skipped"; exit 77
  fi
done

msi=$(ls "$windows"/posbench-*-x64.msi)
version=$(basename "$msi" | sed 's/^posbench-\(.*\)-x64\.msi$/\1/')
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The tables an installer of this kind needs: files, their components and folders, the
# Start-menu shortcuts with their icons, and the upgrade of older versions.
tables=$(msiinfo tables "$msi")
echo "installer: tables $(echo "$tables" | sort | tr '\n' ' ')"
for table in File Component Directory Feature FeatureComponents Shortcut Icon Upgrade Property; do
  grep -qx "$table" <<<"$tables" || fail "no $table table in $msi"
done
msiinfo export "$msi" Property | grep -P "^ProductVersion\t$version\r?$" >/dev/null ||
  fail "ProductVersion is not $version"

drive_c=$WINEPREFIX/drive_c
installed="$drive_c/Program Files/posbench"
ours='posbench|valmora|corvane|drovak|welcom98|startsnd|nocomm|message\.wav|ps\.wav|DrawerClose'
# Files outside the system's own folder, where an installer of ours may write. c:\pos is
# the operator's (the wire test puts the drawer program there).
files() { (cd "$drive_c" && find . -path ./windows -prune -o -path ./pos -prune -o -type f -print | sort); }
files >"$scratch/before"

uninstall_entries() {
  wine wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -cE 'DisplayName +REG_SZ +posbench$' || true
}
# entry_value NAME: that value of our entry in Apps & features.
entry_value() {
  wine wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -A30 -E 'DisplayName +REG_SZ +posbench$' |
    sed -n "s/^ *$1 *REG_SZ *//p" | head -n 1
}
display_version() { entry_value DisplayVersion; }

echo "== installer: msiexec /i $(basename "$msi") /qn"
wine wine msiexec /i "$msi" /qn || fail "the installation failed"
wine wineserver -w
for file in valmora.exe corvane.exe drovak.exe posbench-devices.exe README.txt welcom98.wav startsnd.wav \
    nocomm.wav message.wav ps.wav DrawerClose.wav; do
  [ -f "$installed/$file" ] || fail "$file is not in Program Files\\posbench"
done
# Per machine on Windows; Wine puts the shortcuts of every install in the user's menu.
menu=$(find "$drive_c" -path '*/Start Menu/Programs/posbench' -type d -print -quit)
[ -n "$menu" ] || fail "no posbench folder in the Start menu"
for link in Valmora.lnk Corvane.lnk; do
  [ -f "$menu/$link" ] || fail "no $link in the Start menu"
done
[ "$(uninstall_entries)" -eq 1 ] || fail "not one entry in Apps & features"
[ "$(display_version)" = "$version" ] || fail "Apps & features shows $(display_version), not $version"
location=$(entry_value InstallLocation)
[[ "$location" =~ ^[A-Za-z]:\\Program\ Files\\posbench\\?$ ]] ||
  fail "Apps & features gives the install location as '$location'"
grep -q 'c:\\pos\\drovak.exe' "$installed/README.txt" || fail "the read-me does not say where the drawer program goes"

if [ -n "$wire_test" ]; then
  echo "== installer: both programs from the installed folder"
  POSBENCH_WINDOWS_DIST="$installed" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$wire_test" --gtest_brief=1 2>&1 | grep -v '^ALSA lib' || fail "the installed programs failed"
fi

# A newer installer of the same product replaces this one: one entry, the new version.
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"
(cd "$windows" && wixl -a x64 -D Version="$newer" -D Dist=dist \
  -D ValmoraIcon=scale/valmora_resources/valmora_128.ico \
  -D CorvaneIcon=printer/corvane_resources/corvane_128.ico \
  -o "$scratch/posbench-$newer-x64.msi" "$top/packaging/posbench.wxs")
echo "== installer: $newer over $version"
wine wine msiexec /i "$scratch/posbench-$newer-x64.msi" /qn || fail "the upgrade failed"
wine wineserver -w
[ "$(uninstall_entries)" -eq 1 ] || fail "the upgrade left $(uninstall_entries) entries"
[ "$(display_version)" = "$newer" ] || fail "after the upgrade Apps & features shows $(display_version)"
[ -f "$installed/valmora.exe" ] || fail "the upgrade removed the programs"

echo "== installer: msiexec /x /qn"
wine wine msiexec /x "$scratch/posbench-$newer-x64.msi" /qn || fail "the removal failed"
wine wineserver -w
files >"$scratch/after"
if ! diff "$scratch/before" "$scratch/after"; then fail "files were left behind (above)"; fi
left=$(find "$WINEPREFIX" -path "$drive_c/pos" -prune -o -print | grep -iE "$ours" || true)
[ -z "$left" ] || fail "left behind: $left"
[ "$(uninstall_entries)" -eq 0 ] || fail "the entry in Apps & features stayed"
echo "installer: installs, runs, upgrades and uninstalls cleanly"

#!/usr/bin/env bash
# installed_tree_test.sh BUILD_DIR: installs the build into a prefix, moves the prefix
# elsewhere (nothing may point back at the build tree or the first prefix), and runs the
# programs from there: both tools map their windows, Corvane finds its waves in
# <prefix>/share/posbench, the command-line programs answer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
build=$1
[ -n "${DISPLAY:-}" ] || skip "no X display (run under xvfb-run)"
require_tools cmake file xdotool xprop strace
strace -o /dev/null true 2>/dev/null || skip "strace cannot trace here (a container may forbid it)"
work=$(mktemp -d /tmp/posbench-install.XXXXXX)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

expected="bin/corvane bin/posbench-devices bin/valmora bin/virtual-printer bin/virtual-scale
share/applications/corvane.desktop share/applications/valmora.desktop
share/icons/hicolor/16x16/apps/corvane.png share/icons/hicolor/16x16/apps/valmora.png
share/icons/hicolor/32x32/apps/corvane.png share/icons/hicolor/32x32/apps/valmora.png
share/icons/hicolor/48x48/apps/corvane.png share/icons/hicolor/48x48/apps/valmora.png
share/icons/hicolor/scalable/apps/corvane.svg share/icons/hicolor/scalable/apps/valmora.svg
share/metainfo/corvane.metainfo.xml share/metainfo/valmora.metainfo.xml
share/man/man1/corvane.1.gz share/man/man1/posbench-devices.1.gz share/man/man1/valmora.1.gz
share/man/man1/virtual-printer.1.gz share/man/man1/virtual-scale.1.gz
share/posbench/DrawerClose.wav share/posbench/message.wav share/posbench/nocomm.wav
share/posbench/ps.wav share/posbench/startsnd.wav share/posbench/welcom98.wav
share/posbench/prometheus/posbench-alerts.yml
lib/posbench/drovak.exe lib/posbench/install-drawer.sh"
missing=0
for file in $expected; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file"; missing=1; }
done
[ "$missing" -eq 0 ]
for file in "$prefix"/share/icons/hicolor/*/apps/*.png; do
  size=$(basename "$(dirname "$(dirname "$file")")")
  file "$file" | grep "PNG image data, ${size/x/ x }," >/dev/null || { echo "$file is not $size"; exit 1; }
done

cd "$work"  # neither the build tree nor the sources
export POSBENCH_DEVICES=$work/devices
"$prefix/bin/valmora" --version | grep '^Valmora ' >/dev/null
"$prefix/bin/posbench-devices" list | grep "^Device names in $work/devices" >/dev/null

echo "valmora: $(bash "$here/window_of.sh" "$prefix/bin/valmora" Valmora)"
echo "corvane: $(strace -f -e trace=file -o "$work/corvane.trace" \
  bash "$here/window_of.sh" "$prefix/bin/corvane" Corvane)"
grep -q "\"$prefix/share/posbench/welcom98.wav\"" "$work/corvane.trace" ||
  { echo "corvane did not look for its waves in $prefix/share/posbench"; exit 1; }
echo "corvane found $prefix/share/posbench/welcom98.wav"

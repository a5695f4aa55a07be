#!/usr/bin/env bash
# test-package.sh BUILD_DIR: makes the Debian package in BUILD_DIR, installs it with
# dpkg on this machine, starts both tools from /usr/bin under Xvfb (each must map its
# window, with its own window class), checks the manual pages and posbench-devices, then
# purges the package and checks that nothing of it is left. Needs root (or sudo without a
# password); skipped without.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
echo "== Debian package"
as_root=""
if [ "$(id -u)" -ne 0 ]; then
  if ! sudo -n true 2>/dev/null; then
    echo "test-package.sh: skipped (installing a package needs root or sudo without a password)"
    exit 0
  fi
  as_root=sudo
fi
if dpkg-query -W -f='${Status}' posbench 2>/dev/null | grep installed >/dev/null; then
  echo "test-package.sh: posbench is installed already; remove it first (dpkg --purge posbench)" >&2
  exit 1
fi

deb=$(bash "$top/scripts/package.sh" "$build" | tail -n 1)
echo "-- $(basename "$deb")"
work=$(mktemp -d /tmp/posbench-package.XXXXXX)
purge() { $as_root dpkg --purge posbench >/dev/null 2>&1 || true; }
trap 'purge; rm -rf "$work"' EXIT

# What the file system holds outside the package's own places, before and after.
snapshot() { find /usr /etc /opt /var/lib -xdev -not -path '/var/lib/dpkg/*' 2>/dev/null | sort; }
snapshot >"$work/before"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\.||; s|/$||' | sort >"$work/package-files"

$as_root dpkg -i "$deb" >/dev/null
dpkg -s posbench | grep '^Status: install ok installed' >/dev/null

export POSBENCH_DEVICES=$work/devices
cd "$work"
for tool in valmora:Valmora corvane:Corvane; do
  program=/usr/bin/${tool%%:*}
  wm_class=$(xvfb-run -a -s "-screen 0 1024x768x24" \
    bash "$top/tests/install/window_of.sh" "$program" "${tool#*:}")
  echo "$program: $wm_class"
  [ "$wm_class" = "WM_CLASS(STRING) = \"${tool%%:*}\", \"${tool#*:}\"" ]
done
for page in valmora corvane virtual-scale virtual-printer posbench-devices; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ]
done
/usr/bin/posbench-devices list | grep "^Device names in $work/devices" >/dev/null
# The device check's timer: verified as installed, and left disabled.
verify=$(systemd-analyze verify /lib/systemd/system/posbench-check.service \
  /lib/systemd/system/posbench-check.timer 2>&1) || { echo "$verify" >&2; exit 1; }
[ -z "$verify" ] || { echo "systemd-analyze verify: $verify" >&2; exit 1; }
[ ! -e /etc/systemd/system/timers.target.wants/posbench-check.timer ] ||
  { echo "posbench-check.timer is enabled by the package" >&2; exit 1; }
dpkg-query -W -f='${Conffiles}' posbench | grep '^ /etc/posbench/lanes ' >/dev/null ||
  { echo "/etc/posbench/lanes is not a conffile" >&2; exit 1; }
promtool check rules /usr/share/posbench/prometheus/posbench-alerts.yml >/dev/null
/usr/bin/virtual-scale --help | grep '^usage: virtual-scale' >/dev/null

$as_root dpkg --purge posbench >/dev/null
if dpkg-query -W -f='${Status}' posbench 2>/dev/null | grep installed >/dev/null; then
  echo "the package is still installed after dpkg --purge" >&2
  exit 1
fi
snapshot >"$work/after"
# Other programs may install things meanwhile on a shared machine: what counts as left
# behind is a path of the package, or one named after it.
left=$( (comm -13 "$work/before" "$work/after"; grep -Fxf "$work/after" "$work/package-files" |
  grep -v -Fxf "$work/before") | sort -u |
  grep -E 'posbench|valmora|corvane|virtual-(scale|printer)|drovak' || true)
if [ -n "$left" ]; then
  echo "left behind after dpkg --purge:" >&2
  echo "$left" >&2
  exit 1
fi
echo "-- installed, both tools mapped their windows from /usr/bin, purged without a trace"

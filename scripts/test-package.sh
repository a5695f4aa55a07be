#!/usr/bin/env bash
# test-package.sh BUILD_DIR: makes the Debian package in BUILD_DIR, installs it with
# dpkg on this machine, starts both tools from /usr/bin under Xvfb (each must map its
# window, with its own window class), checks the manual pages, posbench-devices and the
# device check's timer (its service's commands run as the unit gives them), then purges
# the package and checks that nothing of it is left. Needs root (or sudo without a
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
scale_pid=""
trap '[ -z "$scale_pid" ] || kill "$scale_pid" 2>/dev/null; purge; rm -rf "$work"' EXIT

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

# The check's service as far as this machine runs it without systemd: the unit's own
# commands, the check as an unprivileged user (systemd makes one per run) against a
# virtual scale in the service's namespace, then the root steps that publish the file for
# node_exporter. The purge below must take away all it leaves.
unit_commands() {  # KEY: the unit's KEY= lines, continuation lines joined
  sed -e ':a' -e '/\\$/N; s/\\\n//; ta' /lib/systemd/system/posbench-check.service |
    sed -n "s/^$1=//p"
}
nobody=($as_root setpriv --reuid=nobody --regid=nogroup --clear-groups)
service_user=($as_root setpriv --reuid=nobody --regid=nogroup --groups=dialout,lp)
$as_root mkdir -p /etc/posbench/devices /var/lib/posbench
$as_root chown nobody /etc/posbench/devices /var/lib/posbench
"${nobody[@]}" env POSBENCH_DEVICES=/etc/posbench/devices \
  /usr/bin/virtual-scale COM7 >"$work/scale.log" 2>&1 &
scale_pid=$!
for _ in $(seq 100); do [ -L /etc/posbench/devices/COM7 ] && break; sleep 0.05; done
echo scale:COM7 | $as_root tee /etc/posbench/lanes >/dev/null
check_command=$(unit_commands ExecStart)
read -r -a check_words <<<"$check_command"
(cd / && "${service_user[@]}" env -i XDG_CONFIG_HOME=/etc "${check_words[@]}" >"$work/check.log") ||
  { cat "$work/check.log" >&2; echo "the service's check failed: $check_command" >&2; exit 1; }
while read -r command; do
  read -r -a words <<<"${command#+}"
  $as_root "${words[@]}"
done < <(unit_commands ExecStartPost)
$as_root kill "$scale_pid"
wait "$scale_pid" || true
scale_pid=""
$as_root rmdir /etc/posbench/devices
published=/var/lib/prometheus/node-exporter/posbench.prom
grep '^posbench_device_up{kind="scale",name="COM7",.*} 1$' "$published" >/dev/null ||
  { echo "the service published no passing COM7 in $published" >&2; exit 1; }
[ "$(stat -c %Y "$published")" = "$(stat -c %Y /var/lib/posbench/posbench.prom)" ] ||
  { echo "$published does not keep the time the check wrote it" >&2; exit 1; }
[ "$(stat -c %U "/var/lib/posbench/posbench.prom")" = nobody ] ||
  { echo "the check did not write its file as the unprivileged user" >&2; exit 1; }
echo "-- the service's commands published: $(grep '^posbench_device_up' "$published")"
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

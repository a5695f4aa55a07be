#!/usr/bin/env bash
# check_prometheus_test.sh POSBENCH_DEVICES VIRTUAL_SCALE VIRTUAL_PRINTER
# check --prometheus against the monitoring tools themselves: promtool accepts the file,
# and node_exporter, started here on a free loopback port with its textfile collector on
# the file's folder, serves the values back. The file is replaced, never rewritten.
set -euo pipefail
devices=$1 scale=$2 printer=$3
py=/usr/bin/python3
for tool in promtool prometheus-node-exporter "$py"; do
  if ! command -v "$tool" > /dev/null; then
    if [ "${CI:-}" = true ]; then echo "missing $tool" >&2; exit 1; fi
    echo "skipped: $tool is not installed (Debian prometheus, prometheus-node-exporter)"; exit 77
  fi
done

root=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT
export POSBENCH_DEVICES=$root/devices POSBENCH_LOCK_DIR=$root/locks
mkdir -p "$root/locks" "$root/out" "$root/textfile"
fail() { echo "FAIL: $*"; exit 1; }
start() {
  local name=$1; shift
  "$@" > "$root/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -L "$POSBENCH_DEVICES/$name" ] && return 0; sleep 0.05; done
  cat "$root/$name.log"; fail "$name never appeared"
}
start COM1 "$scale" COM1
start LPT1 "$printer" LPT1 --rfc2217 --paper out --out "$root/out"
start LPT2 "$printer" LPT2 --offline --out "$root/out"

metrics=$root/textfile/posbench.prom
set +e
"$devices" check --prometheus "$metrics" scale:COM1 printer:LPT1 printer:LPT2 scale:COM9 \
  > "$root/table.txt"
code=$?
set -e
[ "$code" -eq 1 ] || fail "a printer out of paper should exit 1, not $code"
promtool check metrics < "$metrics" || fail "promtool refuses the file"
first_inode=$(stat -c %i "$metrics")
"$devices" check --prometheus "$metrics" scale:COM1 > /dev/null
[ "$(stat -c %i "$metrics")" != "$first_inode" ] || fail "the file was rewritten in place"
[ "$(ls "$root/textfile")" = posbench.prom ] || fail "left behind: $(ls "$root/textfile")"
grep -q 'printer' "$metrics" && fail "the second run's file still holds the first run's printers"
"$devices" check --prometheus "$metrics" scale:COM1 printer:LPT1 printer:LPT2 scale:COM9 \
  > /dev/null || true

# A free port on the loopback address, for node_exporter alone.
port=$("$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
prometheus-node-exporter --web.listen-address="127.0.0.1:$port" --collector.disable-defaults \
  --collector.textfile --collector.textfile.directory="$root/textfile" > "$root/exporter.log" 2>&1 &
pids+=($!)
"$py" - "$port" "$(readlink "$POSBENCH_DEVICES/COM1")" "$(readlink "$POSBENCH_DEVICES/LPT1")" <<'PY' ||
import sys, time, urllib.request
port, scale_target, printer_target = sys.argv[1:]
text = None
for _ in range(100):
    try:
        text = urllib.request.urlopen(f"http://127.0.0.1:{port}/metrics", timeout=2).read().decode()
        break
    except OSError:
        time.sleep(0.1)
if text is None:
    sys.exit("node_exporter never answered")
wanted = [
    f'posbench_device_up{{kind="scale",name="COM1",target="{scale_target}"}} 1',
    f'posbench_device_up{{kind="printer",name="LPT1",target="{printer_target}"}} 0',
    'posbench_device_up{kind="printer",name="LPT2",',
    'posbench_device_up{kind="scale",name="COM9",target=""} 0',
    f'posbench_printer_paper_out{{kind="printer",name="LPT1",target="{printer_target}"}} 1',
    f'posbench_printer_cover_open{{kind="printer",name="LPT1",target="{printer_target}"}} 0',
    f'posbench_device_check_seconds{{kind="scale",name="COM1",target="{scale_target}"}} ',
    'posbench_check_timestamp_seconds ',
    'node_textfile_scrape_error 0',
]
missing = [line for line in wanted if line not in text]
stamp = [l for l in text.splitlines() if l.startswith("posbench_check_timestamp_seconds ")]
if stamp and abs(float(stamp[0].split()[1]) - time.time()) > 120:
    missing.append("a recent run time: " + stamp[0])
if 'posbench_printer_paper_out{kind="printer",name="LPT2"' in text:
    missing.append("no conditions for a printer that did not answer")
if missing:
    sys.exit("node_exporter does not serve:\n  " + "\n  ".join(missing))
PY
  { cat "$root/exporter.log"; fail "node_exporter"; }
echo "prometheus: all cases passed"

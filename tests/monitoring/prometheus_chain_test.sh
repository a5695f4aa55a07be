#!/usr/bin/env bash
# prometheus_chain_test.sh POSBENCH_DEVICES VIRTUAL_SCALE VIRTUAL_PRINTER
# The whole chain on this machine: check writes its file for a real node_exporter, a real
# Prometheus scrapes it with the shipped alerting rules, and its HTTP API shows a series for
# every device and exactly the two alerts that the faulty devices call for. Everything
# listens on 127.0.0.1 only and everything started here is stopped at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
devices=$1 scale=$2 printer=$3
py=/usr/bin/python3
require_tools prometheus prometheus-node-exporter "$py"

root=$(mktemp -d /tmp/posbench-chain.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  for log in "$root"/*.log; do echo "--- $log"; tail -n 20 "$log"; done
  exit 1
}
export POSBENCH_DEVICES=$root/devices POSBENCH_LOCK_DIR=$root/locks
mkdir -p "$root/locks" "$root/receipts" "$root/textfile" "$root/tsdb"

start_device() {
  local name=$1
  shift
  "$@" >"$root/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    [ -L "$POSBENCH_DEVICES/$name" ] && return 0
    sleep 0.05
  done
  fail "$name never appeared"
}
start_device COM1 "$scale" COM1
start_device COM2 "$scale" COM2 --silent
start_device LPT1 "$printer" LPT1 --out "$root/receipts"
start_device LPT2 "$printer" LPT2 --paper out --out "$root/receipts"

status=0
"$devices" check --timeout 3 --prometheus "$root/textfile/posbench.prom" \
  scale:COM1 scale:COM2 printer:LPT1 printer:LPT2 >"$root/check.log" || status=$?
[ "$status" -eq 1 ] || fail "check with two faulty devices exited $status, not 1"

free_port() {
  "$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
exporter_port=$(free_port)
prometheus-node-exporter --web.listen-address="127.0.0.1:$exporter_port" \
  --collector.disable-defaults --collector.textfile \
  --collector.textfile.directory="$root/textfile" >"$root/node-exporter.log" 2>&1 &
pids+=($!)

# The shipped rules, with each "for" cut to seconds: promtool's unit tests hold the real
# durations; here the names, labels and expressions meet real metrics.
sed -E 's/^( *for:) .*/\1 3s/' "$here/../../packaging/prometheus/posbench-alerts.yml" \
  >"$root/posbench-alerts.yml"
cat >"$root/prometheus.yml" <<EOF
global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - $root/posbench-alerts.yml
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ["127.0.0.1:$exporter_port"]
EOF
prometheus_port=$(free_port)
prometheus --config.file="$root/prometheus.yml" --storage.tsdb.path="$root/tsdb" \
  --web.listen-address="127.0.0.1:$prometheus_port" >"$root/prometheus.log" 2>&1 &
pids+=($!)

"$py" - "$prometheus_port" >"$root/query.log" 2>&1 <<'PY' || fail "$(cat "$root/query.log")"
import json, sys, time, urllib.parse, urllib.request

api = f"http://127.0.0.1:{sys.argv[1]}/api/v1/query?query="
expected_series = {"COM1", "COM2", "LPT1", "LPT2"}
expected_alerts = {("PosbenchDeviceDown", "COM2"), ("PosbenchPrinterPaperOut", "LPT2")}


def query(text):
    try:
        with urllib.request.urlopen(api + urllib.parse.quote(text), timeout=2) as answer:
            return json.load(answer)["data"]["result"]
    except OSError:
        return None  # not up yet


def names(result, *labels):
    return {tuple(row["metric"].get(label) for label in labels) for row in result or []}


deadline = time.monotonic() + 60
series = alerts = set()
while time.monotonic() < deadline:
    series = {name for (name,) in names(query('group by (name) ({__name__=~"posbench_.+", name!=""})'), "name")}
    alerts = names(query('ALERTS{alertstate="firing"}'), "alertname", "name")
    if series >= expected_series and alerts >= expected_alerts:
        break
    time.sleep(0.5)
else:
    sys.exit(f"after 60 s: posbench series for {sorted(map(str, series))}, firing {sorted(map(str, alerts))}")
# Long enough for any other alert, whose "for" is as short, to fire too.
time.sleep(5)
alerts = names(query('ALERTS{alertstate="firing"}'), "alertname", "name")
print(f"posbench series for {sorted(map(str, series))}; firing: {sorted(map(str, alerts))}")
if series != expected_series or alerts != expected_alerts:
    sys.exit(f"expected series for {sorted(expected_series)} and firing {sorted(expected_alerts)}")
PY
cat "$root/query.log"

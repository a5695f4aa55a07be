#!/usr/bin/env bash
# check_command_test.sh POSBENCH_DEVICES VIRTUAL_SCALE VIRTUAL_PRINTER
# posbench-devices check as a user runs it, against the virtual device programs in a
# namespace of its own: scales and printers that answer, a silent scale, printers that
# are switched off, out of paper or with the cover open, a port another program holds,
# and devices that are gone; the table, the JSON and the exit codes.
set -euo pipefail
devices=$1 scale=$2 printer=$3
py=/usr/bin/python3
if [ ! -x "$py" ]; then
  if [ "${CI:-}" = true ]; then echo "missing $py" >&2; exit 1; fi
  echo "skipped: $py is not installed"; exit 77
fi

root=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$root"
}
trap cleanup EXIT
export POSBENCH_DEVICES=$root/devices POSBENCH_LOCK_DIR=$root/locks
mkdir -p "$root/locks" "$root/out"

# start NAME PROGRAM ARGS...: runs a virtual device and waits for its name.
start() {
  local name=$1; shift
  "$@" > "$root/$name.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -L "$POSBENCH_DEVICES/$name" ] && return 0; sleep 0.05; done
  echo "$name never appeared:"; cat "$root/$name.log"; exit 1
}
fail() { echo "FAIL: $*"; exit 1; }

start COM1 "$scale" COM1
start COM2 "$scale" COM2 --rfc2217 --status 10
start COM3 "$scale" COM3 --silent
start COM4 "$scale" COM4 --rfc2217 --status 02
start LPT1 "$printer" LPT1 --out "$root/out"
start LPT2 "$printer" LPT2 --rfc2217 --out "$root/out" --paper near-end
start LPT3 "$printer" LPT3 --offline --out "$root/out"
start LPT4 "$printer" LPT4 --rfc2217 --offline --out "$root/out"
start LPT5 "$printer" LPT5 --rfc2217 --paper out --out "$root/out"
start LPT6 "$printer" LPT6 --cover open --out "$root/out"
start COM5 "$scale" COM5
start COM9 "$scale" COM9 --rfc2217 --delay 3000
# Printers on the network that take their bytes raw: one online, one out of paper, one
# that never reads.
start LPT7 "$printer" LPT7 --tcp=0 --out "$root/out"
start LPT8 "$printer" LPT8 --tcp=0 --paper out --out "$root/out"
start LPT10 "$printer" LPT10 --tcp=0 --offline --out "$root/out"
# COM5 is held by another program, which opened it and keeps it open.
"$py" -c 'import os, sys, time; os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY); time.sleep(60)' \
  "$(readlink "$POSBENCH_DEVICES/COM5")" &
pids+=($!)
# Gone: a device server that is not there, and a name whose device went away.
ln -s rfc2217://127.0.0.1:9 "$POSBENCH_DEVICES/COM6"
ln -s "$root/unplugged" "$POSBENCH_DEVICES/COM8"
sleep 0.5

cat > "$root/lanes.txt" <<LIST
# lane 1
scale:COM1
printer:LPT1   # the receipt printer
scale:COM2
printer:LPT2
LIST

# Every device that answers well: exit 0, and the table says so.
start_time=$(date +%s%N)
set +e
"$devices" check --from "$root/lanes.txt" > "$root/good.txt" 2>&1
code=$?
set -e
[ "$code" -eq 0 ] || { cat "$root/good.txt"; fail "all good should exit 0, not $code"; }
grep -Eq '^COM1 +scale +/dev/pts/[0-9]+ +ok +01\.23 LB, ok +[0-9]+$' "$root/good.txt" ||
  { cat "$root/good.txt"; fail "COM1's row"; }
grep -Eq '^COM2 +scale +rfc2217://127\.0\.0\.1:[0-9]+ +ok +01\.23 LB, motion' "$root/good.txt" ||
  fail "COM2's row"
grep -Eq '^LPT2 +printer +rfc2217://.* +ok +online, paper near end' "$root/good.txt" ||
  fail "LPT2's row"
grep -q '^4 of 4 passed$' "$root/good.txt" || fail "the count"

# All of them at once, as JSON.
everything=(scale:COM1 scale:COM2 scale:COM3 scale:COM4 scale:COM5 scale:COM6 scale:COM8
  printer:LPT1 printer:LPT2 printer:LPT3 printer:LPT4 printer:LPT5 printer:LPT6 printer:LPT9
  printer:LPT7 printer:LPT8 printer:LPT10)
start_time=$(date +%s%N)
set +e
"$devices" check --json --timeout 12 "${everything[@]}" > "$root/all.json" 2> "$root/all.err"
code=$?
set -e
elapsed_ms=$(( ($(date +%s%N) - start_time) / 1000000 ))
[ "$code" -eq 1 ] || fail "failures should exit 1, not $code"
# The silent scale takes the weight request's 10 s read; the rest end meanwhile.
[ "$elapsed_ms" -lt 14000 ] || fail "took $elapsed_ms ms"
"$py" - "$root/all.json" "$root" <<'PY'
import json, sys
reports = json.load(open(sys.argv[1]))
root = sys.argv[2]
by_name = {r["name"]: r for r in reports}
expected = {
    "COM1": ("ok", True), "COM2": ("ok", True), "COM3": ("no-answer", False),
    "COM4": ("fault", False), "COM5": ("busy", False), "COM6": ("not-found", False),
    "COM8": ("not-found", False), "LPT1": ("ok", True), "LPT2": ("ok", True),
    "LPT3": ("no-answer", True), "LPT4": ("error", False), "LPT5": ("fault", False),
    "LPT6": ("fault", False), "LPT9": ("not-found", False),
    "LPT7": ("ok", True), "LPT8": ("fault", False), "LPT10": ("no-answer", True),
}
problems = []
assert [r["name"] for r in reports] == list(expected), "one object per device, in order"
fields = {"name", "kind", "target", "result", "passed", "status", "detail", "milliseconds"}
for name, (result, passed) in expected.items():
    r = by_name[name]
    extra = {"weight", "unit", "scale_status"} if r["kind"] == "scale" else {"conditions", "status_bytes", "port_status", "port_conditions"}
    if set(r) != fields | extra: problems.append(f"{name}: fields {sorted(r)}")
    if (r["result"], r["passed"]) != (result, passed):
        problems.append(f"{name}: {r['result']} {r['passed']}, expected {result} {passed}: {r['detail']}")
def check(cond, what):
    if not cond: problems.append(what)
check(by_name["COM1"]["weight"] == "01.23" and by_name["COM1"]["unit"] == "LB", "COM1 weight")
check(by_name["COM4"]["scale_status"] == "over capacity", "COM4 over capacity")
check(by_name["COM3"]["weight"] is None, "a silent scale has no weight")
check("Device or resource busy" in by_name["COM5"]["detail"], "COM5 busy: " + str(by_name["COM5"]["detail"]))
check("Connection refused" in by_name["COM6"]["detail"], "COM6: " + str(by_name["COM6"]["detail"]))
check(by_name["COM8"]["target"] == root + "/unplugged", "COM8's target: " + str(by_name["COM8"]["target"]))
check(by_name["COM8"]["detail"] == f"COM8 points at {root}/unplugged, which is not present now",
      "COM8: " + str(by_name["COM8"]["detail"]))
check(by_name["LPT9"]["target"] is None and by_name["LPT9"]["detail"] == "LPT9 names no device",
      "LPT9: " + str(by_name["LPT9"]["detail"]))
for name in ("LPT7", "LPT8", "LPT10"):
    check(by_name[name]["target"].startswith("tcp://127.0.0.1:"), name + "'s target")
check(by_name["LPT7"]["status"] == "online" and by_name["LPT7"]["conditions"] == [], "LPT7 online")
check("paper out" in by_name["LPT8"]["conditions"], "LPT8 conditions " + str(by_name["LPT8"]["conditions"]))
check(by_name["LPT10"]["status"] == "no status answer", "LPT10 " + str(by_name["LPT10"]["status"]))
check(by_name["LPT10"]["milliseconds"] < 3000, "a printer that does not read is waited for once")
check(by_name["LPT1"]["status_bytes"] == ["12", "12", "12", "12"], "LPT1 bytes")
check(all(r.get("port_status", None) is None for r in reports), "no printer-class port here")
check(by_name["LPT3"]["status"] == "no status answer", "LPT3 status")
check(by_name["LPT3"]["conditions"] is None, "a printer that never answered has no conditions")
check("CTS" in by_name["LPT4"]["detail"], "LPT4: " + str(by_name["LPT4"]["detail"]))
check(by_name["LPT5"]["conditions"] == ["offline", "stopped at paper end", "paper near end", "paper out"],
      "LPT5 conditions " + str(by_name["LPT5"]["conditions"]))
check(by_name["LPT6"]["status"] == "offline, cover open", "LPT6 " + str(by_name["LPT6"]["status"]))
check(all(r["milliseconds"] < 11000 for r in reports), "milliseconds")
if problems:
    print("\n".join(problems)); sys.exit(1)
PY
# The printers were asked, never printed on.
if grep -h -v 'status request\|status byte\|DLE EOT' "$root"/LPT*.log | grep -Eq 'ESC|GS |cut|text'; then
  grep -h . "$root"/LPT*.log; fail "a printer got more than the status questions"
fi

# A second name for a device already listed is the same device, checked once: never
# "busy" because the first name holds it.
ln -s "$(readlink "$POSBENCH_DEVICES/LPT7")" "$POSBENCH_DEVICES/LPT11"
ln -s "$(readlink "$POSBENCH_DEVICES/COM1")" "$POSBENCH_DEVICES/COM11"
for run in 1 2 3; do
  set +e
  "$devices" check printer:LPT7 printer:LPT11 scale:COM1 scale:COM11 > "$root/alias.txt"; code=$?
  set -e
  [ "$code" -eq 0 ] || { cat "$root/alias.txt"; fail "two names for one device, run $run: $code"; }
  grep -q '^LPT11: the same device as LPT7 (passes)$' "$root/alias.txt" &&
    grep -q '^COM11: the same device as COM1 (passes)$' "$root/alias.txt" &&
    ! grep -q 'busy\|has it open' "$root/alias.txt" || { cat "$root/alias.txt"; fail "aliases, run $run"; }
done
rm "$POSBENCH_DEVICES/LPT11" "$POSBENCH_DEVICES/COM11"

# An empty list file is an empty list.
: > "$root/empty.txt"
set +e
"$devices" check --from "$root/empty.txt" scale:COM1 > "$root/empty-list.txt" 2>&1; code=$?
set -e
[ "$code" -eq 0 ] || { cat "$root/empty-list.txt"; fail "an empty list file: exit $code"; }

# A reader that leaves early costs neither the metrics file nor a signal: 3,000 lanes
# write far more than a pipe holds.
for i in $(seq 3000); do echo "printer:GONE$i"; done > "$root/many.txt"
set +e
"$devices" check --from "$root/many.txt" --prometheus "$root/many.prom" 2> "$root/many.err" | head -1 > /dev/null
code=${PIPESTATUS[0]}
set -e
[ "$code" -eq 1 ] || fail "a reader that left early: exit $code, not 1"
grep -q 'cannot write the report: Broken pipe' "$root/many.err" || { cat "$root/many.err"; fail "the reason"; }
[ "$(grep -c '^posbench_device_up{' "$root/many.prom")" -eq 3000 ] || fail "the metrics file"

# A device server serves one client at a time: while one check waits for COM9's slow
# answer, a second finds it busy at once.
"$devices" check scale:COM9 > "$root/first.txt" &
first=$!
sleep 0.5
set +e
"$devices" check --json scale:COM9 > "$root/second.json"; code=$?
wait "$first"; first_code=$?
set -e
[ "$code" -eq 1 ] && [ "$first_code" -eq 0 ] || fail "COM9: second $code, first $first_code"
grep -q '"result":"busy"' "$root/second.json" || { cat "$root/second.json"; fail "COM9 not busy"; }
grep -Eq '"milliseconds":[0-9]{1,3},' "$root/second.json" || fail "a busy port was waited for"

# With --strict a printer without a status answer fails; one that answers still passes.
set +e
"$devices" check --strict printer:LPT3 printer:LPT1 > "$root/strict.txt"; code=$?
"$devices" check printer:LPT3 > "$root/lenient.txt"; lenient=$?
set -e
[ "$code" -eq 1 ] || fail "--strict with a silent printer should exit 1, not $code"
[ "$lenient" -eq 0 ] || fail "without --strict a silent printer passes"
grep -q 'LPT3: no status answer (passes)' "$root/lenient.txt" || fail "the lenient reason"

# A scale's line: at 8N1 the virtual scale over the network (7E1) never sees the request.
set +e
"$devices" check --line 9600,8,N,1 --timeout 1 scale:COM2 > "$root/line.txt"; code=$?
set -e
[ "$code" -eq 1 ] || fail "a wrong line should fail"
grep -Eq '^COM2 .* timed-out ' "$root/line.txt" || { cat "$root/line.txt"; fail "COM2 at 8N1"; }

# Usage errors: exit 2 and the usage.
for args in "" "scale" "drawer:COM1" "--jobs 0 scale:COM1" "--jobs 4097 scale:COM1" \
    "--jobs 8x scale:COM1" "--jobs -1 scale:COM1" "--timeout -1 scale:COM1" \
    "--from $root/missing scale:COM1" "scale:COM1 printer:com1" "--line 9600,9,X scale:COM1" \
    "--bogus scale:COM1"; do
  set +e
  # shellcheck disable=SC2086
  "$devices" check $args > "$root/usage.txt" 2>&1; code=$?
  set -e
  [ "$code" -eq 2 ] || fail "'check $args' should exit 2, not $code"
  grep -q 'usage: posbench-devices check' "$root/usage.txt" || fail "'check $args' shows no usage"
done
echo "check: all cases passed"

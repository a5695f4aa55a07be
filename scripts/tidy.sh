#!/usr/bin/env bash
# tidy.sh [BUILD]: checks the naming rule (.clang-tidy) over the project's own sources,
# the tests left out, with the compile commands of BUILD (default build-test).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-test}
cd "$top"
files=$(python3 - "$build/compile_commands.json" "$top" <<'PY'
import json, sys
top = sys.argv[2] + "/"
for entry in json.load(open(sys.argv[1])):
    path = entry["file"]
    if path.startswith(top) and not path[len(top):].startswith(("tests/", "build")):
        print(path)
PY
)
echo "== naming rule (clang-tidy)"
# shellcheck disable=SC2086
run-clang-tidy -p "$build" -j "${POSBENCH_JOBS:-$(nproc)}" -quiet $files >"$build/clang-tidy.log" 2>&1 ||
  { grep -E 'error:' "$build/clang-tidy.log" | sort -u; exit 1; }

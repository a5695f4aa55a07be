# Sourced by the script tests. skip REASON: the test cannot run here, and exits 77, which
# CTest counts as skipped. Under CI (CI=true), where everything is installed, nothing may
# be skipped: the same exit is a failure there.
skip() {
  if [ "${CI:-}" = true ]; then
    echo "FAILED: $* (CI=true: nothing may be skipped)"
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 77
}

# require_tools TOOL...: skips unless each tool is on PATH.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
}

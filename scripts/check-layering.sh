#!/usr/bin/env bash
# check-layering.sh [TOP]: the layering of the tree, as includes show it, folder by
# folder (the README's layout section gives each rule in words):
# - the system's own code (serial/, shell/, scale/, printer/) includes only the C++
#   standard library, the facility headers (platform/<facility>/*.h, what a port to
#   another system is written against) and its own folders;
# - the facility headers include only the standard library and each other;
# - platform/ includes nothing from outside platform/;
# - devices/ and assets/ include their own folders and the facility headers; tools/ the
#   system's code too;
# - fuzz/ may reach private parsers (platform/*/posix) but no test or benchmark;
# - bench/ runs code as a test does (the test helpers in tests/support and
#   tests/platform, the headless test driver) but includes no test tier's own files
#   and no private platform header;
# - tests/ include anything of the tree but bench/ and fuzz/.
# Termios, ALSA, FLTK, X11 and windows.h therefore stay behind the facility headers for
# the system's code. A per-target include path cannot tell these apart, since every
# header is reached from the top of the tree, so CTest runs this check.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

facility='platform/(base|comm|ui|sound|launch)/[a-z0-9_]+\.h'
system='(serial|shell|scale|printer)/[a-z0-9_/]+\.h'
private='platform/[a-z]+/(posix|win32|fltk|alsa|headless)/'
failed=0

# report LABEL: each line read is an include that breaks the rule LABEL names.
report() {
  local line
  while IFS= read -r line; do
    echo "layering: $1: $line" >&2
    failed=1
  done
}

# includes FILES...: every include line of FILES, as FILE:LINE:TEXT.
includes() {
  grep -HnE '^[[:space:]]*#[[:space:]]*include' "$@" || true
}

# check LABEL ANGLED QUOTED FILES...: every include of FILES is <NAME> with NAME matching
# ANGLED, or "PATH" with PATH matching QUOTED, or a macro (FreeType names its headers so).
check() {
  local label=$1 angled=$2 quoted=$3
  shift 3
  [ "$#" -gt 0 ] || return 0
  report "$label" < <(includes "$@" |
    grep -vE "#[[:space:]]*include[[:space:]]*<($angled)>" |
    grep -vE "#[[:space:]]*include[[:space:]]+[A-Z0-9_]+[[:space:]]*$" |
    grep -vE "#[[:space:]]*include[[:space:]]*\"($quoted)\"" || true)
}

# forbid LABEL REGEX ALLOWED FILES...: no quoted include of FILES matches REGEX, but
# those that match ALLOWED.
forbid() {
  local label=$1 regex=$2 allowed=$3
  shift 3
  [ "$#" -gt 0 ] || return 0
  report "$label" < <(includes "$@" |
    grep -E "#[[:space:]]*include[[:space:]]*\"$regex" |
    grep -vE "\"($allowed)\"" || true)
}

sources() {
  find "$@" \( -name '*.h' -o -name '*.cpp' \) | sort
}

mapfile -t system_code < <(sources serial shell scale printer)
check "the system's code" '[a-z_]+' "$facility|$system|assets/icons/[a-z0-9_/]+\.h" \
  "${system_code[@]}"

mapfile -t facility_headers < <(find platform -mindepth 2 -maxdepth 2 -name '*.h' | sort)
check "a facility header" '[a-z_]+' "$facility" "${facility_headers[@]}"

mapfile -t platform_code < <(sources platform)
check "platform/" '[^>]+' 'platform/[a-z0-9_/]+\.h' "${platform_code[@]}"

mapfile -t devices_code < <(sources devices)
check "devices/" '[^>]+' "$facility|devices/[a-z0-9_/-]+\.h" "${devices_code[@]}"

mapfile -t assets_code < <(sources assets)
check "assets/" '[^>]+' "$facility|assets/[a-z0-9_/]+\.(h|xpm)" "${assets_code[@]}"

mapfile -t tools_code < <(sources tools)
check "tools/" '[^>]+' "$facility|$system|tools/[a-z0-9_/-]+\.h" "${tools_code[@]}"

mapfile -t fuzz_code < <(sources fuzz)
check "fuzz/" '[^>]+' "(fuzz|platform|serial|shell|scale|printer|devices|tools)/[a-z0-9_/-]+\.h" \
  "${fuzz_code[@]}"

mapfile -t bench_code < <(sources bench)
check "bench/" '[^>]+' \
  "(bench|platform|serial|shell|scale|printer|devices|tools|tests/support|tests/platform)/[a-z0-9_/-]+\.h" \
  "${bench_code[@]}"
# The headless backend's test driver is how tests and benchmarks press buttons.
forbid "bench/ (a private platform header)" "$private" 'platform/ui/headless/test_driver\.h' \
  "${bench_code[@]}"

mapfile -t tests_code < <(sources tests)
check "tests/" '[^>]+' \
  "(platform|serial|shell|scale|printer|assets|devices|tools|tests)/[A-Za-z0-9_/.-]+\.h" \
  "${tests_code[@]}"

if [ "$failed" -ne 0 ]; then
  echo "layering: include the facility header instead, or move the code where its folder may use it" >&2
  exit 1
fi
checked=$((${#system_code[@]} + ${#platform_code[@]} + ${#devices_code[@]} + ${#assets_code[@]} +
  ${#tools_code[@]} + ${#fuzz_code[@]} + ${#bench_code[@]} + ${#tests_code[@]}))
echo "layering: $checked files checked in serial/ shell/ scale/ printer/ platform/ devices/" \
  "assets/ tools/ fuzz/ bench/ tests/"

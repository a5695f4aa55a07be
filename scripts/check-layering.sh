#!/usr/bin/env bash
# check-layering.sh [TOP]: the layering of the tree, as includes show it. The system's
# own code (serial/, shell/, scale/, printer/) and the facility headers of platform/
# (platform/<facility>/*.h, what a port to another system is written against) include
# only the C++ standard library, the facility headers and, for the system's code, its
# own folders. Termios, ALSA, FLTK, X11, windows.h and the per-system folders of
# platform/ (posix, win32, fltk, alsa, headless) stay behind the facility headers. A
# per-target include path cannot tell these apart, since every header is reached from
# the top of the tree, so CTest runs this check.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$top"

facility='platform/(base|comm|ui|sound|launch)/[a-z0-9_]+\.h'
failed=0

# check LABEL ALLOWED-QUOTED-REGEX FILES...: every include of FILES is a standard
# header (<name> without a dot or a slash) or a quoted path matching the regex.
check() {
  local label=$1 allowed=$2
  shift 2
  local line
  while IFS= read -r line; do
    echo "layering: $label: $line" >&2
    failed=1
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include' "$@" |
    grep -vE "#[[:space:]]*include[[:space:]]*<[a-z_]+>" |
    grep -vE "#[[:space:]]*include[[:space:]]*\"($allowed)\"" || true)
}

mapfile -t system_code < <(find serial shell scale printer -name '*.h' -o -name '*.cpp' | sort)
check "the system's code" "$facility|(serial|shell|scale|printer|assets/icons)/[a-z0-9_/]+\.h" \
  "${system_code[@]}"

mapfile -t facility_headers < <(find platform -mindepth 2 -maxdepth 2 -name '*.h' | sort)
check "a facility header" "$facility" "${facility_headers[@]}"

if [ "$failed" -ne 0 ]; then
  echo "layering: include the facility header instead, or move the code into platform/" >&2
  exit 1
fi
echo "layering: ${#system_code[@]} files of the system's code and ${#facility_headers[@]} facility headers checked"

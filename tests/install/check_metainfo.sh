#!/usr/bin/env bash
# check_metainfo.sh FILE...: the AppStream metadata has no error. The one warning
# expected is that the ids are not reverse domain names (the project has no domain).
set -euo pipefail
source "$(dirname "$0")/../support/skip.sh"
require_tools appstreamcli
report=$(appstreamcli validate --no-net --no-color "$@" 2>&1 || true)
echo "$report"
if grep -E '^\s*E:' <<<"$report"; then
  exit 1
fi
unexpected=$(grep -E '^\s*W:' <<<"$report" | grep -v 'cid-desktopapp-is-not-rdns' || true)
[ -z "$unexpected" ]

#!/usr/bin/env bash
# alert_rules_test.sh: the shipped alerting rules pass promtool's checks and its unit tests
# (each alert fires when it should and stays silent for a healthy device and a flicker).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/skip.sh"
require_tools promtool
promtool check rules "$here/../../packaging/prometheus/posbench-alerts.yml"
promtool test rules "$here/posbench_alerts_test.yml"

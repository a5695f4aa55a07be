#!/usr/bin/env bash
# apt-install.sh PACKAGE...: installs Debian packages without a question and without
# starting their services. Some packages the tests need (prometheus, ser2net) come with
# a service that their installation would start; the tests start what they need
# themselves, on loopback ports of their own, and stop it. Where no policy says
# otherwise, a policy that refuses every start is in force for the installation only.
set -euo pipefail
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  trap '$sudo rm -f "$policy"' EXIT
  printf '#!/bin/sh\n# Installed by posbench for one apt-get run: start no service.\nexit 101\n' |
    $sudo tee "$policy" > /dev/null
  $sudo chmod 755 "$policy"
fi
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tools. With no hardware named, each
# tool talks to a virtual device in a private device namespace.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build.sh build
echo "The tools' windows are not built yet; the libraries and tests are in build/."

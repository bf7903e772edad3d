#!/usr/bin/env bash
# Installs what is missing, builds, then runs the demo (scripts/desossa-demo) on the programs of
# the build: the local demo cluster, the module's server objects installed or upgraded with
# desossa-db, the demo data, the simulated scale and reader, and the stand-in host on them.
# Extra arguments go to the host (see: build/desossa-host --help), for example the first weighing
# of the README, played headless:
#   QT_QPA_PLATFORM=offscreen scripts/demo.sh --start-station 4 --steps scripts/primeira-caixa.steps
# The demo settings (DESOSSA_DEMO_DIR, DESOSSA_DEMO_PORT, DESOSSA_DEMO_USER, DESOSSA_DEMO_PASSWORD,
# DESOSSA_DEMO_BOXES, DESOSSA_PRINTER_LPT1) are described in scripts/desossa-demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build}
BUILD_DIR=$build "$root/scripts/build.sh"
DESOSSA_BIN_DIR=$build DESOSSA_SERVER_DIR=$root/server exec "$root/scripts/desossa-demo" "$@"

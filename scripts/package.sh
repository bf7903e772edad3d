#!/usr/bin/env bash
# Builds the Debian package of the programs into build-package/ (or $BUILD_DIR) and prints its
# path. Install it with: apt-get install ./desossa_<version>_<arch>.deb (or dpkg -i and
# apt-get -f install), then run the demo from the installed programs with desossa-demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build-package}
# Only the installed programs are built; the package step does not build the tests.
BUILD_DIR=$build TARGETS="desossa desossa-host desossa-db desossa-scale-sim desossa-reader-sim" \
  "$root/scripts/build.sh" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cd "$build"
rm -f ./*.deb
cpack -G DEB >/dev/null
ls "$build"/*.deb

#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
#   scripts/test.sh            normal build (build/)
#   scripts/test.sh --asan     address + undefined sanitizer build (build-asan/)
# Both then build the fuzz targets with clang (build-fuzz/) and run each for a few seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
if [ "${1:-}" = "--asan" ]; then
  export BUILD_DIR=$root/build-asan BUILD_TYPE=Debug
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  "$root/scripts/build.sh" -DDESOSSA_SANITIZE=ON
else
  export BUILD_DIR=$root/build
  "$root/scripts/build.sh"
fi
cd "$BUILD_DIR"
ctest --output-on-failure -j"$(nproc)" --timeout 900
fuzz=$root/build-fuzz
CC=clang CXX=clang++ BUILD_DIR=$fuzz TARGETS=fuzz "$root/scripts/build.sh" -DDESOSSA_FUZZ=ON
cd "$fuzz"
ctest --output-on-failure -j"$(nproc)" -L fuzz

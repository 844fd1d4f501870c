#!/usr/bin/env bash
# The set-up commands of the README: installs what the build needs, builds
# into build/ and runs the program or the tests. Needs nothing but bash on a
# fresh Debian 12 (not even make); as a user other than root it uses sudo.
#
#   bash build.sh run        build and start korvo
#   bash build.sh test       build and run the whole test suite
#   bash build.sh test-asan  the unit tests under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")"

BUILD=${BUILD:-build}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
JOBS=${JOBS:-$(nproc)}

build() {
  cmake -S . -B "$1" "${@:2}"
  cmake --build "$1" -j "$JOBS"
}

case "${1:-}" in
  run)
    bash tools/install-deps.sh
    build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec "$BUILD/bin/korvo"
    ;;
  test)
    bash tools/install-deps.sh
    build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd "$BUILD" && exec ctest --output-on-failure -j "$JOBS"
    ;;
  test-asan)
    bash tools/install-deps.sh
    build "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_GUI=OFF -DKORVO_BENCH=OFF
    cd "$ASAN_BUILD" && exec ctest --output-on-failure -j "$JOBS" -LE gui
    ;;
  *)
    echo "usage: bash build.sh run | test | test-asan" >&2
    exit 2
    ;;
esac

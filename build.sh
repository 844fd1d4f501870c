#!/usr/bin/env bash
# The set-up commands of the README: installs what the build needs, builds
# into build/ and runs the program or the tests. Needs nothing but bash on a
# fresh Debian 12 (not even make); as a user other than root it uses sudo.
#
#   bash build.sh run        build and start korvo
#   bash build.sh test       build and run the whole test suite
#   bash build.sh test-asan  the unit tests under AddressSanitizer and UBSan,
#                            and korvo started and a backup restored under them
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
    # Only what the stage runs: the tests without windows, korvo with its
    # windows, and the tests that start it and restore through the check's
    # own process (the rest of the window tests are left to the test stage).
    cmake -S . -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_GUI=ON -DKORVO_BENCH=OFF
    cmake --build "$ASAN_BUILD" -j "$JOBS" --target sanitizer_tests
    supp="$PWD/tools/lsan.supp"
    cd "$ASAN_BUILD"
    ctest --output-on-failure -j "$JOBS" -LE gui -E '_NOT_BUILT$'
    QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$supp" \
      exec ctest --output-on-failure -j "$JOBS" -L gui \
      -R '^(KorvoStartTest|RestoreRunsTest|RestoreCausesTest|RestoreOwnBackupTest|RestoreListKeysTest)\.'
    ;;
  *)
    echo "usage: bash build.sh run | test | test-asan" >&2
    exit 2
    ;;
esac

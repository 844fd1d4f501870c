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

# Each stage's seconds, appended to $KORVO_STAGE_LOG when it is set (.ci/run
# prints them).
stage_start=$SECONDS
stage() {
  if [ -n "${KORVO_STAGE_LOG:-}" ]; then
    printf '%s\t%d\n' "$1" $((SECONDS - stage_start)) >> "$KORVO_STAGE_LOG"
  fi
  stage_start=$SECONDS
}

# A step that fails records its stage all the same, then ends the script.
step() {
  local name=$1
  shift
  "$@" || { local rc=$?; stage "$name"; exit $rc; }
  stage "$name"
}

build() {
  step "${prefix}configure" cmake -S . -B "$1" "${@:2}"
  step "${prefix}build" cmake --build "$1" -j "$JOBS" "${targets[@]}"
}

# Runs ctest with the given arguments, the stage recorded whatever it ends with
# (the tests run build.sh too: they record nothing).
tests() {
  local rc=0
  env -u KORVO_STAGE_LOG ctest "$@" || rc=$?
  stage "${prefix}tests"
  return $rc
}

case "${1:-}" in
  run)
    bash tools/install-deps.sh
    prefix='' targets=()
    build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec "$BUILD/bin/korvo"
    ;;
  test)
    step install bash tools/install-deps.sh
    prefix='' targets=()
    build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # Every library compiles as one unit, whatever its unity batches
    # (korvo_one_unit in cmake/korvo.cmake): syntax only, about a minute.
    step "one-unit check" cmake --build "$BUILD" -j "$JOBS" --target one_unit_check
    cd "$BUILD" && tests --output-on-failure -j "$JOBS"
    ;;
  test-asan)
    # Only what the stage runs: the tests without windows, korvo with its
    # windows, and the tests that start it and restore through the check's
    # own process (the rest of the window tests are left to the test stage).
    step "sanitizer install" bash tools/install-deps.sh
    prefix='sanitizer ' targets=(--target sanitizer_tests)
    build "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_GUI=ON -DKORVO_BENCH=OFF
    supp="$PWD/tools/lsan.supp"
    cd "$ASAN_BUILD"
    prefix='sanitizer unit '
    tests --output-on-failure -j "$JOBS" -LE gui -E '_NOT_BUILT$'
    prefix='sanitizer window '
    QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$supp" \
      tests --output-on-failure -j "$JOBS" -L gui \
      -R '^(KorvoStartTest|RestoreRunsTest|RestoreCausesTest|RestoreOwnBackupTest|RestoreListKeysTest)\.'
    ;;
  *)
    echo "usage: bash build.sh run | test | test-asan" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Sets up the machine when needed, builds everything with warnings as errors, checks the
# formatting and runs every test with ctest on SQLite; then runs every test that touches a
# database again on a throw-away PostgreSQL cluster (scripts/test-server.sh, stopped however
# the tests end); then builds the tests again with the address and undefined-behaviour
# sanitizers and runs them once more on SQLite. Prints the time of each part.
# The server run leaves out only what touches no SQL (tests/CMakeLists.txt labels the rest
# "database"): the pure rules of common and depreciation, the build system's layering checks
# (build.*, a CMake configuration each) and the README's demo without a display (scripts.*,
# the embedded default by definition). Every window test runs on both, since the windows read
# and write through the services.
#   VORN_TEST_ENGINES=sqlite scripts/test.sh     the SQLite half alone (no PostgreSQL needed)
#   VORN_SANITIZER_RUN=0 scripts/test.sh         skips the sanitizer run
#   scripts/test.sh -R Counters                  extra arguments go to every ctest run
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
engines=${VORN_TEST_ENGINES:-sqlite,postgresql}
export VORN_CMAKE_ARGS="${VORN_CMAKE_ARGS:-} -DVORN_WERROR=ON"
times=()
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  times+=("$name: $((SECONDS - start)) s")
}
report() { printf 'time of %s\n' "${times[@]}"; }
trap report EXIT

with_server=0
[[ ",$engines," == *,postgresql,* ]] && with_server=1
WITH_POSTGRESQL=$with_server timed "set-up and build" "$here/scripts/setup.sh"
timed "format check" cmake --build "$build_dir" --target format-check

run_tests() {
  QT_QPA_PLATFORM=offscreen TZ=Europe/Warsaw LC_ALL=C.UTF-8 \
    ctest --test-dir "$1" --output-on-failure --timeout 600 -j"$(nproc)" "${@:2}"
}
if [[ ",$engines," == *,sqlite,* ]]; then
  timed "tests on SQLite" run_tests "$build_dir" "$@"
fi
if [ $with_server = 1 ]; then
  timed "tests on PostgreSQL" "$here/scripts/test-server.sh" run \
    env QT_QPA_PLATFORM=offscreen TZ=Europe/Warsaw LC_ALL=C.UTF-8 \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -j"$(nproc)" -L database "$@"
fi

if [ "${VORN_SANITIZER_RUN:-1}" = 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-$here/build-asan}
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  timed "sanitizer build" bash -c '
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
      -DVORN_BUILD_BENCH=OFF -DVORN_WERROR=ON "${@:3}" >/dev/null && cmake --build "$2"
  ' _ "$here" "$asan_dir" "${launcher[@]}"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    timed "tests with sanitizers on SQLite" run_tests "$asan_dir" -E '^build\.' "$@"
fi

#!/usr/bin/env bash
# Sets up the machine when needed, builds everything with warnings as errors, checks the
# formatting, runs every test on SQLite and every test that touches a database on a throw-away
# PostgreSQL cluster (scripts/test-server.sh, stopped however the tests end). Prints the time
# of each part. With VORN_SANITIZER_RUN=1 it then builds everything again with the address and
# undefined-behaviour sanitizers and runs every test with them on SQLite (instead of the plain
# build's SQLite run): a second build of the whole tree, which a run on two cores cannot pay
# within CI's time (bench/PERF-NOTES.md §7), made before a change to the store's memory
# handling and by hand.
# The server run leaves out only what touches no SQL (tests/CMakeLists.txt labels the rest
# "database"): the pure rules of common and depreciation, the build system's layering checks
# (build.*, a CMake configuration each) and the README's demo without a display (scripts.*,
# the embedded default by definition). Every window test runs on both, since the windows read
# and write through the services.
#   VORN_TEST_ENGINES=sqlite scripts/test.sh     the SQLite half alone (no PostgreSQL needed)
#   VORN_SANITIZER_RUN=1 scripts/test.sh         adds the sanitizer build, whose run replaces
#                                                the plain build's SQLite run
#   scripts/test.sh -R Counters                  extra arguments go to every ctest run
#   VORN_QUICK_TEST_BUILD=ON|OFF scripts/test.sh builds for the one run, or not (default:
#                                                only in a new build folder, and always the
#                                                sanitizer build)
#   VORN_TEST_SHARDS=N scripts/test.sh           each test program runs as N processes of many
#                                                cases (tests/CMakeLists.txt); 0: one process
#                                                per case, named by the case (default: 3, and 0
#                                                when ctest arguments are given)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
engines=${VORN_TEST_ENGINES:-sqlite,postgresql}
# A new build folder (a fresh machine, CI) is built for this one run (VORN_QUICK_TEST_BUILD,
# see CMakeLists.txt): files compiled in batches, the test code without optimisation and
# debug information; the builds were most of the run's time. A build folder that exists
# keeps its own configuration, so a developer's everyday build stays as it is.
quick=${VORN_QUICK_TEST_BUILD:-}
[ -z "$quick" ] && [ ! -f "$build_dir/CMakeCache.txt" ] && quick=ON
# A new build folder is the Release configuration the program ships in (BUILD_TYPE of
# scripts/setup.sh), so that its warnings fail the run too.
[ ! -f "$build_dir/CMakeCache.txt" ] && export BUILD_TYPE=${BUILD_TYPE:-Release}
export VORN_CMAKE_ARGS="${VORN_CMAKE_ARGS:-} -DVORN_WERROR=ON${quick:+ -DVORN_QUICK_TEST_BUILD=$quick}"
# A process per case costs its start every time (about 0.1 s with the sanitizers) and, on the
# server, a schema laid out per case; a few processes per program pay these once.
if [ $# -eq 0 ]; then
  shards=${VORN_TEST_SHARDS:-3}
else
  shards=${VORN_TEST_SHARDS:-0}
fi
[ "$shards" = 0 ] && shards=
export VORN_TEST_SHARDS=$shards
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
timed "include cycles" python3 "$here/scripts/include-cycles.py" "$here/src"

run_tests() {
  QT_QPA_PLATFORM=offscreen TZ=Europe/Warsaw LC_ALL=C.UTF-8 \
    ctest --test-dir "$1" --output-on-failure --timeout 600 -j"$(nproc)" "${@:2}"
}
# The sanitizer run below runs every test on SQLite: the plain build's SQLite run is made only
# without it.
sanitizer_run=${VORN_SANITIZER_RUN:-0}
if [[ ",$engines," == *,sqlite,* ]] && [ "$sanitizer_run" != 1 ]; then
  timed "tests on SQLite" run_tests "$build_dir" "$@"
fi
if [ $with_server = 1 ]; then
  timed "tests on PostgreSQL" "$here/scripts/test-server.sh" run \
    env QT_QPA_PLATFORM=offscreen TZ=Europe/Warsaw LC_ALL=C.UTF-8 \
    ctest --test-dir "$build_dir" --output-on-failure --timeout 600 -j"$(nproc)" -L database "$@"
fi

if [ "$sanitizer_run" = 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-$here/build-asan}
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Line tables (-g1) are all the sanitizers' stack traces need (files, lines, functions),
  # and much cheaper to compile than full debug information.
  timed "sanitizer build" bash -c '
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
      -DVORN_SANITIZE=ON -DVORN_BUILD_BENCH=OFF -DVORN_WERROR=ON \
      -DVORN_QUICK_TEST_BUILD="${VORN_QUICK_TEST_BUILD:-ON}" "${@:3}" >/dev/null && cmake --build "$2"
  ' _ "$here" "$asan_dir" "${launcher[@]}"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    timed "tests with sanitizers on SQLite" run_tests "$asan_dir" -E '^build\.' "$@"
fi

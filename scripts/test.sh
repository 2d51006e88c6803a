#!/usr/bin/env bash
# Sets up the machine when needed, builds everything with warnings as errors, checks the
# formatting and runs every test with ctest; then builds the tests again with the address and
# undefined-behaviour sanitizers and runs them once more.
#   VORN_SANITIZER_RUN=0 scripts/test.sh     skips the sanitizer run
#   scripts/test.sh -R Counters              extra arguments go to both ctest runs
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
export VORN_CMAKE_ARGS="${VORN_CMAKE_ARGS:-} -DVORN_WERROR=ON"
"$here/scripts/setup.sh"
cmake --build "$build_dir" --target format-check

run_tests() {
  QT_QPA_PLATFORM=offscreen TZ=Europe/Warsaw LC_ALL=C.UTF-8 \
    ctest --test-dir "$1" --output-on-failure --timeout 600 -j"$(nproc)" "${@:2}"
}
run_tests "$build_dir" "$@"

if [ "${VORN_SANITIZER_RUN:-1}" = 1 ]; then
  asan_dir=${ASAN_BUILD_DIR:-$here/build-asan}
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$here" -B "$asan_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON \
    -DVORN_BUILD_BENCH=OFF -DVORN_WERROR=ON "${launcher[@]}"
  cmake --build "$asan_dir"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_tests "$asan_dir" -E '^build\.' "$@"
fi

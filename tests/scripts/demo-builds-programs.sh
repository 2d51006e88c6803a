#!/usr/bin/env bash
# What scripts/demo.sh asks the build for: the four programs it runs, not the tests and
# benchmarks; scripts/setup.sh alone (as scripts/test.sh runs it) still builds everything.
# cmake and dpkg-query are stand-ins that write down their arguments, so nothing is installed
# or built; the demo then runs on the programs already built, with no display.
set -uo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_LOG"
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
printf 'install ok installed'
STUB
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}
stubbed() {
  : >"$work/cmake.log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u VORN_REGISTRY_DIR \
    PATH="$work/bin:$PATH" CMAKE_LOG="$work/cmake.log" BUILD_DIR="$build_dir" "$@" \
    >"$work/output" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { cat "$work/output" >&2; fail "$* ended with status $status"; }
  grep -- '^--build ' "$work/cmake.log"
}

demo=$(DEMO_DIR="$work/demo" stubbed "$source_dir/scripts/demo.sh")
[ "$demo" = "--build $build_dir --target vornst vornst-cli vornst-admin vornst-administrator" ] ||
  fail "the demo builds: '$demo'"
[ -d "$work/demo/root" ] || fail "the demo made no installation"
everything=$(stubbed "$source_dir/scripts/setup.sh")
[ "$everything" = "--build $build_dir" ] || fail "setup.sh alone builds: '$everything'"
echo "demo builds its programs only: ok"

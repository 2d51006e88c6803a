#!/usr/bin/env bash
# Runs scripts/demo.sh on the programs already built, in a fresh demo folder, with no display,
# and checks that it says so and shows the demo's fiscal year and a year plan.
set -uo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u VORN_REGISTRY_DIR \
  BUILD_DIR="$build_dir" DEMO_DIR="$work/demo" "$source_dir/scripts/demo.sh" --no-build 2>&1)
status=$?
echo "$output"

fail() {
  echo "FAILED: $1" >&2
  exit 1
}
[ "$status" -eq 0 ] || fail "demo.sh ended with status $status"
grep -q "No display found" <<<"$output" || fail "no word about the missing display"
# The demo firm's fiscal year is the current calendar year.
grep -q "^$(date +%Y)	01-01-$(date +%Y)	31-12-$(date +%Y)	" <<<"$output" ||
  fail "the demo firm's fiscal year is not listed"
# 12 000,00 at 30 % a year: 300,00 a month for March to December, 3 000,00 in the year.
grep -q '"SUMA": 3000,' <<<"$output" || fail "the year plan is not shown"
grep -q "scripts/demo.sh --screenshot" <<<"$output" || fail "no word on how to see the windows"
echo "demo without a display: ok"

#!/usr/bin/env bash
# Sets up the machine when needed, builds the three programs (not the tests and benchmarks,
# which scripts/test.sh builds), creates a demo installation under demo/
# (embedded SQLite, its own registry folder) and starts the desktop program on it.
#
#   scripts/demo.sh [PROGRAM OPTIONS...]   the desktop program (needs a display)
#   scripts/demo.sh --screenshot FILE      the desktop program on a virtual screen, saved
#                                          as a PNG picture (needs xvfb-run and import)
#   scripts/demo.sh --no-build ...         uses the programs already built, as they are
#   scripts/demo.sh --administrator [SWITCHES...]
#                                          the desktop Administrator on the demo installation
#                                          (firms, users, rights, archives, repair), with
#                                          the suite's switches ("/F /ST", "/U /ST", "/A /ST",
#                                          "/EST", "/R /ST") opening that command at once;
#                                          with --screenshot its main window is the picture
#
# Without a display the desktop program cannot show its windows: the script says so, shows
# the demo's work on the command line instead and tells how to see the windows.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}
demo_dir=${DEMO_DIR:-$here/demo}
build=1
screenshot=
administrator=0
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build=0; shift ;;
    --administrator) administrator=1; shift ;;
    --screenshot)
      [ $# -ge 2 ] || { echo "usage: scripts/demo.sh --screenshot FILE.png" >&2; exit 2; }
      screenshot=$2; shift 2 ;;
    *) break ;;
  esac
done

vornst=$build_dir/src/app/vornst/vornst
cli=$build_dir/src/app/cli/vornst-cli
admin=$build_dir/src/app/admin/vornst-admin
# Built beside vornst-admin, which installs both into the installation's BIN/AD.
administrator_program=$build_dir/src/app/admin/vornst-administrator

if [ "$build" = 1 ]; then
  "$here/scripts/setup.sh" vornst vornst-cli vornst-admin vornst-administrator
fi
export VORN_REGISTRY_DIR="$demo_dir/registry"
if [ ! -d "$demo_dir/root" ]; then
  "$admin" init "$demo_dir/root" --demo
fi

# A screen to show windows on: X11 or Wayland, and Qt not told to draw off-screen.
has_display() {
  case ${QT_QPA_PLATFORM:-} in
    offscreen* | minimal*) return 1 ;;
  esac
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]
}

if [ -n "$screenshot" ]; then
  for tool in xvfb-run import; do
    if ! command -v "$tool" >/dev/null; then
      echo "The screenshot needs xvfb-run and import; install them with:" >&2
      echo "  WITH_SCREENSHOT_TOOLS=1 scripts/setup.sh --deps" >&2
      exit 1
    fi
  done
  case $screenshot in /*) ;; *) screenshot=$PWD/$screenshot ;; esac
  shown=$vornst
  [ "$administrator" = 1 ] && shown=$administrator_program
  # The program gets a few seconds to open the demo firm and its year, then the picture
  # of the whole virtual screen is taken and the program is stopped.
  unset QT_QPA_PLATFORM
  xvfb-run -a -s '-screen 0 1280x1024x24' bash -c '
    "$1" & pid=$!
    sleep "${VORN_SCREENSHOT_DELAY:-6}"
    import -window root "$2"
    kill "$pid"; wait "$pid" 2>/dev/null || true' _ "$shown" "$screenshot"
  echo "The desktop program on the demo firm: $screenshot"
  exit 0
fi

if has_display; then
  if [ "$administrator" = 1 ]; then
    exec "$administrator_program" "$@"
  fi
  exec "$vornst" "$@"
fi

cat <<EOF
No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the desktop program
cannot show its windows. The demo installation is ready in $demo_dir/root; here is its
work done on the command line with vornst-cli instead.

== Fiscal years of the demo firm:  vornst-cli --root $demo_dir/root year list
EOF
"$cli" --root "$demo_dir/root" year list

cat <<EOF

== The demo firm's assets, as the asset browser lists them:  vornst-cli asset list
EOF
"$cli" --root "$demo_dir/root" asset list

cat <<EOF

== A year plan:  vornst-cli plan compute < data/examples/plan-compute.json
   (12 000,00 zł, linear 30 % a year from March 2026: 300,00 zł a month, 3 000,00 zł in 2026)
EOF
"$cli" plan compute <"$here/data/examples/plan-compute.json"

cat <<EOF

To see the windows of the desktop program:
  - run this script again in a graphical session (X11 or Wayland), or
  - take a picture of it on a virtual screen:
      WITH_SCREENSHOT_TOOLS=1 scripts/setup.sh --deps     (installs xvfb-run and import)
      scripts/demo.sh --screenshot vornst.png
The programs are in $build_dir/src/app: vornst/vornst, cli/vornst-cli, admin/vornst-admin,
admin/vornst-administrator (the desktop Administrator: scripts/demo.sh --administrator).
EOF

#!/usr/bin/env bash
# Prepares a Debian 12 machine for building VORN ST and builds it.
# Idempotent and non-interactive; installs only what is missing.
#   scripts/setup.sh            install packages, configure, build everything (build/)
#   scripts/setup.sh TARGET...  the same, building only the targets named (and what they need)
#   scripts/setup.sh --deps     install packages only
#   WITH_POSTGRESQL=1 ...       also the PostgreSQL server, for the tests on a server
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$here/build}

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-charts-dev libqt6opengl6-dev
  libgl-dev libxkbcommon-dev qt6-svg-dev qt6-qpa-plugins qt6-translations-l10n
  fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev clang-format libxlsxwriter-dev
  libsqlite3-dev libqt6sql6-psql libxml2-dev ccache python3
)
if [ "${WITH_POSTGRESQL:-0}" = 1 ]; then
  packages+=(postgresql)
fi
if [ "${WITH_SCREENSHOT_TOOLS:-0}" = 1 ]; then
  packages+=(xvfb xauth x11-utils imagemagick poppler-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--deps" ] && exit 0

# Extra configuration from the caller (the test command turns warnings into errors); ccache
# (installed above; a machine set up by other means may lack it).
extra=(${VORN_CMAKE_ARGS:-})
command -v ccache >/dev/null && extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "${extra[@]}"
targets=("$@")
cmake --build "$build_dir" ${targets[@]:+--target "${targets[@]}"}

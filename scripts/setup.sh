#!/usr/bin/env bash
# Installs what is missing (Debian packages only), builds, then runs Zelbo ("run") or every
# test on SQLite and on a throwaway PostgreSQL cluster ("test"), once in the normal build and
# once in the build with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan).
set -euo pipefail
cd "$(dirname "$0")/.."

paquetes=(build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev qt6-translations-l10n libqt6opengl6-dev
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev libxlsxwriter-dev
  libcurl4-openssl-dev poppler-utils libsqlite3-dev libpq-dev postgresql postgresql-contrib postgresql-client
  dbus-daemon xvfb openbox libxcb1-dev libxcb-xtest0-dev stress-ng)

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" = 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${faltan[@]}"
fi

# Cache hits across checkouts in other folders, and across the two builds' shared steps: paths
# below the checkout are taken relative, and the build folder (hashed by default in builds with
# debug information) is left out of the key.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
# ZELBO_WERROR=ON (set by CI) makes any compiler warning fail the build.
werror="-DZELBO_WERROR=${ZELBO_WERROR:-OFF}"
cmake --preset default "$werror" >/dev/null

case "${1:-run}" in
run)
  # The program alone: the tests and benchmarks are built by "test", a plain build or by name.
  cmake --build --preset default --target zelbo
  exec ./build/app/zelbo "${@:2}"
  ;;
test)
  # The test programs and the program; the benchmarks are built by a plain build or by name.
  cmake --build --preset default --target pruebas zelbo
  cmake --preset asan "$werror" >/dev/null
  cmake --build --preset asan
  salida=$(bash scripts/pg-prueba.sh start)
  dir=${salida%% *}
  export ZELBO_TEST_PG=${salida#* }
  trap 'bash scripts/pg-prueba.sh stop "$dir"' EXIT
  export QT_QPA_PLATFORM=offscreen
  fallo=0
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || fallo=1
  # Any sanitizer report stops the test program, so the test fails. Leak detection is off: Qt
  # and fontconfig keep their caches until exit, which would bury real reports in noise.
  ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 || fallo=1
  exit "$fallo"
  ;;
*)
  echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

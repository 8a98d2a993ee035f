#!/usr/bin/env bash
# Runs a program on a screen of its own: a virtual X server of the given size on a display no
# other process holds, the openbox window manager on it, the program on the xcb platform.
# Exits with the program's status; the server and the manager never outlive the run.
# Usage: en-pantalla.sh ANCHOxALTO programa [argumentos...]
set -uo pipefail
tamano=$1; shift
tmp=$(mktemp -d)
servidor=""; gestor=""
limpiar() {
  [ -n "$gestor" ] && kill "$gestor" 2>/dev/null
  [ -n "$servidor" ] && kill "$servidor" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap limpiar EXIT
trap 'exit 130' INT TERM

# The server writes its display number once it takes connections; the manager signals once it
# manages the screen. Both are read with a bound: a server or manager that fails says so.
mkfifo "$tmp/pantalla" "$tmp/gestor"
exec 3<>"$tmp/pantalla" 4<>"$tmp/gestor"
Xvfb -displayfd 3 -screen 0 "${tamano}x24" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
servidor=$!
if ! read -r -t 60 -u 3 numero; then
  echo "Xvfb no arrancó:" >&2; cat "$tmp/xvfb.log" >&2; exit 1
fi
export DISPLAY=":$numero"
openbox --sm-disable --startup "sh -c 'echo listo >$tmp/gestor'" >"$tmp/openbox.log" 2>&1 &
gestor=$!
if ! read -r -t 60 -u 4 _; then
  echo "openbox no arrancó:" >&2; cat "$tmp/openbox.log" >&2; exit 1
fi
QT_QPA_PLATFORM=xcb "$@"

#!/bin/sh
# The installed game, started from / as from a desktop menu, finds its data
# beside its executable and shows the title menu: installs the build into a
# fresh prefix, runs bin/kolvane on a private Xvfb server and checks the
# dark red frame of the "Neues Spiel" and "Beenden" buttons in the window.
#
# usage: menu_on_xvfb.sh BUILD_DIR [SCREENSHOT.png]
# Leaves the last screenshot at SCREENSHOT.png (default BUILD_DIR/menu_on_xvfb.png).
set -eu
build=$1
shot_out=${2:-$build/menu_on_xvfb.png}

. "$(dirname "$0")/install_into.sh"

fail() { echo "menu_on_xvfb: $*" >&2; exit 1; }

for tool in Xvfb xdotool import convert timeout; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is missing (packages xvfb, xdotool, imagemagick, coreutils)"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-e2e-XXXXXX")
xvfb_pid="" game_pid=""
cleanup() {
  set +e
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

prefix=$work/prefix
install_into "$build" "$prefix" "$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# Xvfb on the first free number of the tests' range, KOLVANE_E2E_DISPLAYS
# ("FIRST-LAST", 300-399 when unset or malformed), so suites beside this one
# keep to their own numbers. -displayfd tells when the server is ready; one
# that dies first lost the number to another program, and the next is tried.
first=300 last=399
range=${KOLVANE_E2E_DISPLAYS:-}
case $range in
  *[!0-9-]* | -* | *- | *-*-* | "") ;;
  *-*) [ "${range%-*}" -le "${range#*-}" ] && first=${range%-*} last=${range#*-} ;;
esac
display=""
n=$first
while [ -z "$display" ] && [ "$n" -le "$last" ]; do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    : >"$work/display"
    Xvfb ":$n" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
      3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    tries=0
    until [ -s "$work/display" ]; do
      tries=$((tries + 1))
      kill -0 "$xvfb_pid" 2>/dev/null || break
      [ "$tries" -le 100 ] || fail "Xvfb :$n was not ready within 10 s"
      sleep 0.1
    done
    if [ -s "$work/display" ]; then display=$n; else wait "$xvfb_pid" 2>/dev/null || true; xvfb_pid=""; fi
  fi
  n=$((n + 1))
done
[ -n "$display" ] || fail "no X display free in $first-$last"
echo "menu_on_xvfb: Xvfb on :$display"
DISPLAY=:$display
export DISPLAY

(cd / && exec timeout 60 "$prefix/bin/kolvane") >"$work/game.log" 2>&1 &
game_pid=$!

# The game's own death ends the wait for its window at once.
game_ended() { cat "$work/game.log" >&2; fail "the game ended early"; }
tries=0 window=""
while [ -z "$window" ]; do
  kill -0 "$game_pid" 2>/dev/null || game_ended
  window=$(timeout 5 xdotool search --name '^KOLVANE$' 2>/dev/null | head -n 1) || true
  tries=$((tries + 1))
  [ -n "$window" ] || [ "$tries" -le 80 ] || fail "no window named KOLVANE within 20 s"
  [ -n "$window" ] || sleep 0.25
done

# The pixel (x, y) of a screenshot as "r,g,b".
pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]' info:
}

# Dark red RGB(118, 10, 10) on a 3 x 3 patch of the top-left corner of the
# "Neues Spiel" and "Beenden" buttons' frames; the loading screen before the
# menu shows black there.
menu_shown() {
  for corner in "300 150" "300 400"; do
    set -- $corner
    for dy in 0 1 2; do
      for dx in 0 1 2; do
        [ "$(pixel "$work/shot.png" $(($1 + dx)) $(($2 + dy)))" = "118,10,10" ] || return 1
      done
    done
  done
}

tries=0
while :; do
  kill -0 "$game_pid" 2>/dev/null || game_ended
  if timeout 10 import -window "$window" "$work/shot.png" 2>/dev/null && menu_shown; then
    cp "$work/shot.png" "$shot_out"
    echo "menu_on_xvfb: the title menu's buttons are drawn"
    exit 0
  fi
  tries=$((tries + 1))
  if [ "$tries" -ge 40 ]; then
    [ -f "$work/shot.png" ] && cp "$work/shot.png" "$shot_out"
    cat "$work/game.log" >&2
    fail "no button frame RGB(118,10,10) at (300,150) and (300,400) within 20 s;" \
      "pixel (300,150) is $(pixel "$work/shot.png" 300 150 2>/dev/null || echo unknown);" \
      "screenshot in $shot_out"
  fi
  sleep 0.5
done

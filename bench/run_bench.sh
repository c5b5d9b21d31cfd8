#!/usr/bin/env bash
# Runs every benchmark of the game and writes build/bench/results.json, then
# prints the figures next to their targets. Called by `make bench` with the
# Release build folder; run from anywhere: it works in the repository root,
# where the game finds gfx/ and levels/.
#
# First the frame and present benchmarks, alone; then, each on an Xvfb
# display of its own, the presents to an X server, the game against the
# dirty-rectangle peer, start-up and the idle/memory session of the real game
# without and with a window manager (openbox), and the click latency; last
# the clock (a minute: 600 ticks of 100 ms), with nothing else of the bench
# running, since a busy machine shows up in its jitter.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-release}" && pwd)
bin=$build/bench
out=$root/build/bench
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.pid "$out/results.json"
cd "$root" || exit 1

started=()  # pids of the processes this script started, ended on exit
cleanup() {
  for pid in "${started[@]}" $(cat "$out"/*.pid 2>/dev/null); do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

note() { printf '%s\n' "bench: $*" >&2; }

# --- Xvfb ------------------------------------------------------------------

# The X display numbers the bench may take: KOLVANE_E2E_DISPLAYS as
# "FIRST-LAST", as the tests take theirs, so a bench beside a test run keeps
# to its own range; 91-199 when it is not set.
display_first=91 display_last=199
if [[ ${KOLVANE_E2E_DISPLAYS:-} =~ ^([0-9]+)-([0-9]+)$ ]] &&
  [ "${BASH_REMATCH[1]}" -le "${BASH_REMATCH[2]}" ]; then
  display_first=${BASH_REMATCH[1]} display_last=${BASH_REMATCH[2]}
fi

free_display() {  # the first free number from $1 on within the range
  for n in $(seq "$1" "$display_last"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then echo "$n"; return; fi
  done
}

# start_wm: starts openbox on $display; false when it does not come up.
start_wm() {
  command -v openbox >/dev/null || { note "openbox is not installed"; return 1; }
  DISPLAY=:$display openbox --sm-disable >/dev/null 2>&1 &
  started+=($!)
  sleep 1
  kill -0 "${started[-1]}" 2>/dev/null
}

# start_xvfb FIRST_NUMBER [SCREEN]: starts Xvfb on a free display and sets
# $display to its number. Runs in this shell, not in $(...), so that the Xvfb
# lands in $started and is ended on exit.
start_xvfb() {  # first number, screen, further Xvfb options
  display=$(free_display "$1")
  [ -n "$display" ] || { note "no free X display number left in $display_first-$display_last"; return 1; }
  Xvfb ":$display" -screen 0 "${2:-1024x768x24}" -nolisten tcp -noreset "${@:3}" >/dev/null 2>&1 &
  started+=($!)
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && return 0
    sleep 0.05
  done
  return 1
}

# --- The real game: idle CPU and peak memory --------------------------------

cpu_ticks() {  # utime + stime of a process, in clock ticks
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

now_ns() { date +%s%N; }

# A level for the session: the shipped level with the longest time limit, so
# that 10 s of play cannot end it; a plain one written here (120 s, start in
# the top-left corner) when there are no levels.
session_level() {
  local best="" best_limit=-1 limit level
  for level in "$root"/levels/*.map; do
    [ -f "$level" ] || continue
    limit=$(od -An -t d4 -N4 "$level" | tr -d ' ')
    if [ "$limit" -gt "$best_limit" ]; then best=$level; best_limit=$limit; fi
  done
  if [ -n "$best" ]; then echo "$best"; return; fi
  level=$out/bench.map
  head -c 2316 /dev/zero >"$level"
  printf '\x78' | dd of="$level" bs=1 seek=0 conv=notrunc status=none
  printf '\x0a' | dd of="$level" bs=1 seek=8 conv=notrunc status=none
  echo "$level"
}

# Start-up, the title menu, "Neues Spiel", the dialog, a level; 10 s paused
# (the idle CPU figure), then 10 s running; peak memory just before the end.
# SUFFIX (may be empty) is appended to the figures' keys.
game_session() {
  local suffix=${1:-} level game_pid wid dialog t0 t1 w0 w1 hwm
  level=$(session_level)
  "$build/kolvane" >"$out/session_game.txt" 2>&1 &
  game_pid=$!
  started+=("$game_pid")
  echo "$game_pid" >"$out/session$suffix.pid"  # a session in the background ends with the script
  "$bin/kolvane_xprobe" wait 20000 302 152 760a0a 302 402 760a0a || return 1
  wid=$(xdotool search --name '^KOLVANE$' | head -1)
  xdotool mousemove --window "$wid" 400 175 click 1
  dialog=$(timeout 15 xdotool search --sync --name 'Level' | head -1)
  [ -n "$dialog" ] || { note "session: no file dialog"; return 1; }
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --delay 30 ctrl+l
  xdotool type --delay 5 "$level"
  xdotool key --delay 30 Return
  sleep 0.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool mousemove --window "$wid" 420 220
  # The status panel's frame shows once the play loop draws.
  "$bin/kolvane_xprobe" wait 15000 2 442 a1a1a2 || { note "session: no playfield"; return 1; }
  sleep 1
  t0=$(cpu_ticks "$game_pid"); w0=$(now_ns)
  sleep 10
  t1=$(cpu_ticks "$game_pid"); w1=$(now_ns)
  awk -v s="$suffix" -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v w="$((w1 - w0))" \
    'BEGIN { printf "result idle_cpu_percent%s %.4f\n", s, 100 * t / hz / (w / 1e9) }'
  xdotool key space
  sleep 10
  hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$game_pid/status")
  awk -v s="$suffix" -v kb="$hwm" 'BEGIN { printf "result peak_rss_mb%s %.4f\n", s, kb / 1024 }'
  kill "$game_pid"
}

# --- Run everything ---------------------------------------------------------

note "level generator, 20 seeds at each difficulty"
"$bin/kolvane_bench_generate" >"$out/generate.txt" 2>&1

note "the kernels' self-check, 15 fresh processes"
"$bin/kolvane_bench_selfcheck" >"$out/selfcheck.txt" 2>&1

note "sound and hint (about 25 s: the latency, 10 s idle with and without a device)"
"$bin/kolvane_bench_sound" >"$out/sound.txt" 2>&1

note "frame and present (Google Benchmark)"
SDL_VIDEODRIVER=dummy "$bin/kolvane_bench_frame" --benchmark_color=false >"$out/frame.txt" 2>&1

start_xvfb "$display_first" || note "cannot start Xvfb"
display_a=$display
start_xvfb $((display_a + 1)) || note "cannot start a second Xvfb"
display_b=$display
start_xvfb $((display_b + 1)) || note "cannot start a third Xvfb"
display_wm=$display
start_wm || note "cannot start openbox on :$display_wm"

# The present on a desktop scaled by 2 (Xft.dpi 192, a 1600 x 1200 window),
# and the same present 1:1 on an X display as its yardstick.
start_xvfb $((display_wm + 1)) 2048x1536x24 || note "cannot start a fourth Xvfb"
display_c=$display
printf 'Xft.dpi:\t192\n' | DISPLAY=:$display_c xrdb -nocpp -merge
# The same on a display without RENDER, where the game scales the frame itself.
start_xvfb $((display_c + 1)) 2048x1536x24 -extension RENDER ||
  note "cannot start a fifth Xvfb"
display_d=$display
printf 'Xft.dpi:\t192\n' | DISPLAY=:$display_d xrdb -nocpp -merge
note "present scaled by 2 on :$display_c (by the X server), on :$display_d (no RENDER: in the game), 1:1 on :$display_a"
DISPLAY=:$display_c "$bin/kolvane_bench_scaled_present" 2 >"$out/present_scaled.txt" 2>&1
DISPLAY=:$display_d "$bin/kolvane_bench_scaled_present" 2 present_ms_scaled_kernel \
  >"$out/present_scaled_kernel.txt" 2>&1
DISPLAY=:$display_a "$bin/kolvane_bench_scaled_present" 1 >"$out/present_x11.txt" 2>&1

# The game against the dirty-rectangle peer, both windows side by side.
start_xvfb $((display_d + 1)) 1700x700x24 || note "cannot start a sixth Xvfb"
display_e=$display
note "the game against the dirty-rectangle peer on :$display_e (about 30 s)"
DISPLAY=:$display_e "$bin/kolvane_bench_dirty" >"$out/dirty.txt" 2>&1

note "start-up, 5 runs each, on :$display_a and with openbox on :$display_wm"
DISPLAY=:$display_a "$bin/kolvane_xprobe" startup 5 "$build/kolvane" >"$out/startup.txt" 2>&1 &
startup_pid=$!
started+=("$startup_pid")
DISPLAY=:$display_wm "$bin/kolvane_xprobe" startup 5 "$build/kolvane" 2>&1 |
  sed 's/^result startup_ms /result startup_ms_wm /' >"$out/startup_wm.txt"
wait "$startup_pid"

note "click latency on :$display_b, idle sessions on :$display_a and :$display_wm (about 25 s)"
DISPLAY=:$display_b "$bin/kolvane_bench_click" >"$out/click.txt" 2>&1 &
click_pid=$!
started+=("$click_pid")
DISPLAY=:$display_wm game_session _wm >"$out/session_wm.txt" 2>&1 &
session_wm_pid=$!
started+=("$session_wm_pid")
DISPLAY=:$display_a game_session >"$out/session.txt" 2>&1
wait "$click_pid" "$session_wm_pid"

note "the clock alone (600 ticks of 100 ms)"
"$bin/kolvane_bench_clock" 100 600 >"$out/clock.txt" 2>&1

# --- Results ------------------------------------------------------------------

# The table, results.json and the verdict: non-zero when a figure is missing
# or misses its target.
"$root/bench/report_bench.sh" "$out"

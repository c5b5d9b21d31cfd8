#!/usr/bin/env bash
# Reads the figures the benchmarks wrote ("result KEY VALUE" lines in
# OUT/*.txt), writes OUT/results.json, prints each figure beside its target
# and ends with 1 when a figure is missing or misses its target, naming each.
# Called by run_bench.sh once every benchmark has run.
#   report_bench.sh OUT
set -uo pipefail
out=$1

note() { printf '%s\n' "bench: $*" >&2; }

value() {  # the figure of a key, or empty
  sed "s/\x1b\[[0-9;]*m//g" "$out"/*.txt | awk -v k="$1" '$1 == "result" && $2 == k { v = $3 + 0 } END { if (v != "") print v }'
}

keys=(frame_ms_median frame_ms_peer_median frame_speedup present_ms_median present_ms_scaled
  present_ms_x11 present_cpu_ms_scaled present_ms_scaled_unchanged present_cpu_ms_scaled_unchanged
  present_ms_scaled_kernel present_cpu_ms_scaled_kernel present_cpu_ms_x11 idle_cpu_percent
  click_latency_frames click_latency_frames_peer clock_drift_ms clock_jitter_p99_ms
  clock_drift_ms_peer startup_ms peak_rss_mb
  frame_ms_paced_median frame_ms_sdl_surface_paced_median frame_speedup_sdl_surface
  frame_ms_floor_paced_median frame_floor_ratio idle_cpu_percent_wm startup_ms_wm
  frame_ms_sdl_surface_median frame_ms_floor_median frame_ms_memcpy_median
  frame_ms_memcpy_paced_median frame_ms_peer_paced_median sdl_surface_pixels_differing
  peer_pixels_differing present_unchanged_ms_median peak_rss_mb_wm generate_ms_median
  frame_ms_fields_composited_median frame_ms_fields_composited_paced_median
  frame_ms_scrolling_median frame_ms_scrolling_paced_median kernel_selfcheck_ms
  kernel_selfcheck_ms_max kernel_selfcheck_ms_warm route_count_ms_max check_shipped_ms_max
  audio_callback_cpu_ms_per_s audio_latency_ms_median audio_latency_ms_p95 audio_latency_ms_max
  idle_cpu_points_sound hint_ms_first_max hint_ms_max hint_ms_max_any_run)
# The game against the dirty-rectangle peer, scene by scene (dirty_bench.cpp).
scenes=(static arrow_turned play scroll first_frame)
for scene in "${scenes[@]}"; do
  for figure in ms_paced_median ms_dirty_peer_paced_median e2e_cpu_ms_paced_median \
    e2e_cpu_ms_dirty_peer_paced_median e2e_ratio_dirty_peer ms_warm_median \
    ms_dirty_peer_warm_median dirty_peer_pixels_differing; do
    keys+=("${scene}_$figure")
  done
done
missing=0
{
  echo "{"
  for i in "${!keys[@]}"; do
    v=$(value "${keys[$i]}")
    [ -n "$v" ] || { v=null; missing=1; }
    sep=","; [ "$i" -eq $((${#keys[@]} - 1)) ] && sep=""
    printf '  "%s": %s%s\n' "${keys[$i]}" "$v" "$sep"
  done
  echo "}"
} >"$out/results.json"

# A target is "OP NUMBER" (<=, <, >= or >) or "-" for a figure without one.
# "few tenths" (of a millisecond) is held to below 1 ms; "within ±N" bounds
# the size of a figure that may fall either way (a clock running early
# drifts as much as one running late).
bound_of() {
  case $1 in
    "few tenths") echo "< 1" ;;
    "within ±"*) echo "abs<= ${1#within ±}" ;;
    *) echo "$1" ;;
  esac
}

# meets VALUE BOUND: whether the figure keeps its target (a bound_of result).
meets() {
  awk -v v="$1" -v t="$2" 'BEGIN {
    split(t, p, " "); op = p[1]; n = p[2] + 0; v += 0
    if (op ~ /^abs/) { op = substr(op, 4); if (v < 0) v = -v }
    ok = (op == "<=" && v <= n) || (op == "<" && v < n) || (op == ">=" && v >= n) || (op == ">" && v > n)
    exit ok ? 0 : 1
  }'
}

missed=()  # the figures that missed their targets, for the verdict
row() {  # label key target peer-key
  local v p bound verdict=""
  v=$(value "$2"); p=""
  [ -n "$4" ] && p=$(value "$4")
  bound=$(bound_of "$3")
  if [ "$bound" != "-" ]; then
    if [ -n "$v" ] && meets "$v" "$bound"; then
      verdict="ok"
    else
      verdict="MISSED"
      missed+=("$1: ${v:-not measured}, target $3")
    fi
  fi
  printf '%-30s %12s %14s %12s  %s\n' "$1" "${v:-n/a}" "$3" "${p:--}" "$verdict"
}
row "frame warm (ms, median)" frame_ms_median "<= 1" frame_ms_peer_median
row "frame paced (ms, median)" frame_ms_paced_median "-" frame_ms_sdl_surface_paced_median
row "every field composited, paced" frame_ms_fields_composited_paced_median "-" ""
row "scrolling sideways, paced" frame_ms_scrolling_paced_median "-" ""
row "speed-up over SDL surfaces" frame_speedup_sdl_surface ">= 4.5" ""
row "speed-up over SDL renderer" frame_speedup ">= 3" ""
row "floor paced (ms, median)" frame_ms_floor_paced_median "-" ""
row "frame / floor (paced)" frame_floor_ratio "<= 2" ""
row "memcpy paced (ms, median)" frame_ms_memcpy_paced_median "-" ""
row "SDL surfaces pixels differing" sdl_surface_pixels_differing "-" ""
row "present (ms, median)" present_ms_median "-" ""
row "present unchanged (ms)" present_unchanged_ms_median "-" ""
row "present scaled x2, X (ms)" present_ms_scaled "-" present_ms_x11
row "present scaled x2, CPU (ms)" present_cpu_ms_scaled "few tenths" present_cpu_ms_x11
row "scaled x2, no RENDER (ms)" present_ms_scaled_kernel "-" ""
row "scaled x2, no RENDER, CPU (ms)" present_cpu_ms_scaled_kernel "-" ""
row "idle CPU (% of a core)" idle_cpu_percent "-" ""
row "idle CPU, openbox (%)" idle_cpu_percent_wm "<= 1.0" ""
row "click latency (frames)" click_latency_frames "<= 2" click_latency_frames_peer
row "clock drift (ms)" clock_drift_ms "within ±1" clock_drift_ms_peer
row "clock jitter p99 (ms)" clock_jitter_p99_ms "<= 2" clock_jitter_p99_ms_peer
row "start-up (ms, median of 5)" startup_ms "<= 600" ""
row "start-up, openbox (ms)" startup_ms_wm "<= 600" ""
row "peak RSS (MB)" peak_rss_mb "<= 80" ""
row "level generator (ms, median)" generate_ms_median "< 1000" ""
row "route count, worst (ms)" route_count_ms_max "< 1000" ""
row "check a shipped level (ms)" check_shipped_ms_max "< 1000" ""
row "kernel self-check (ms, median)" kernel_selfcheck_ms "< 2" ""
row "kernel self-check, slowest (ms)" kernel_selfcheck_ms_max "-" ""
row "mixer CPU (ms per s of sound)" audio_callback_cpu_ms_per_s "-" ""
row "effect latency (ms, median)" audio_latency_ms_median "-" ""
row "effect latency (ms, 95th pct.)" audio_latency_ms_p95 "-" ""
row "effect latency (ms, max)" audio_latency_ms_max "<= 30" ""
row "idle CPU, sound on (points)" idle_cpu_points_sound "<= 0.3" ""
row "hint search, start (ms, max)" hint_ms_first_max "-" ""
row "hint search (ms, max)" hint_ms_max "<= 1" ""
row "hint search, any run (ms, max)" hint_ms_max_any_run "-" ""
# row_of label key factor other-key: the target is factor times another figure.
row_of() {
  local other
  other=$(value "$4")
  if [ -z "$other" ]; then
    missed+=("$1: ${4} not measured")
    printf '%-30s %12s %14s %12s  %s\n' "$1" "$(value "$2")" "<= $3 x n/a" "-" "MISSED"
    return
  fi
  row "$1" "$2" "<= $(awk -v f="$3" -v o="$other" 'BEGIN { printf "%.4f", f * o }')" "$4"
}
echo
printf '%-30s %12s %14s %12s\n' "against the dirty-rect peer" "game" "target" "peer"
for scene in "${scenes[@]}"; do
  row "$scene, paced (ms)" "${scene}_ms_paced_median" "-" "${scene}_ms_dirty_peer_paced_median"
  row "$scene, e2e CPU (ms)" "${scene}_e2e_cpu_ms_paced_median" "-" \
    "${scene}_e2e_cpu_ms_dirty_peer_paced_median"
  row "$scene, pixels off" "${scene}_dirty_peer_pixels_differing" "<= 0" ""
done
row "play e2e, game / peer" play_e2e_ratio_dirty_peer "<= 1.2" ""
row "arrow turned e2e, game / peer" arrow_turned_e2e_ratio_dirty_peer "<= 1.2" ""
row "scroll e2e, game / peer" scroll_e2e_ratio_dirty_peer "<= 0.5" ""
row_of "static e2e CPU vs memcpy" static_e2e_cpu_ms_paced_median 0.1 frame_ms_memcpy_paced_median
row_of "first frame vs every field new" first_frame_ms_paced_median 1 \
  frame_ms_fields_composited_paced_median
printf '\nwritten: %s (logs: %s/*.txt)\n' "$out/results.json" "$out"
status=0
[ "$missing" -eq 0 ] || { note "some figures could not be measured: see the logs"; status=1; }
for miss in "${missed[@]}"; do note "missed its target: $miss"; status=1; done
exit "$status"

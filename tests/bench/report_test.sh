#!/bin/sh
# The verdict of `make bench`: report_bench.sh must end with 1 and name the
# figure whenever one is missing or misses its target, and with 0 only when
# every figure is there and keeps it. The figures here are written by hand;
# nothing is timed.
#   report_test.sh SOURCE_DIR
set -u
report=$1/bench/report_bench.sh
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-bench-report-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() { echo "report_test: $*" >&2; failures=$((failures + 1)); }

# With nothing measured every figure is missing; results.json then lists
# every key the report knows, which the cases below start from.
mkdir "$work/empty"
if bash "$report" "$work/empty" >"$work/empty.out" 2>&1; then
  fail "no figures at all, yet the report passed"
fi
keys=$(sed -n 's/^  "\([a-z0-9_]*\)": null,\{0,1\}$/\1/p' "$work/empty/results.json")
[ -n "$keys" ] || { fail "results.json names no keys"; exit 1; }

# A run where every figure keeps its target: 0.5 for each, 5 for the two
# speed-ups (targets >= 4.5 and >= 3), no pixel of the peer's frames off,
# a static frame dearer than 0 but well under a tenth of a memcpy (0.5), and
# 0.1 for the idle sound (<= 0.3).
base() {
  for key in $keys; do
    case $key in
      frame_speedup | frame_speedup_sdl_surface) echo "result $key 5" ;;
      idle_cpu_points_sound) echo "result $key 0.1" ;;
      *_dirty_peer_pixels_differing) echo "result $key 0" ;;
      static_e2e_cpu_ms_paced_median) echo "result $key 0.01" ;;
      *) echo "result $key 0.5" ;;
    esac
  done
}

# case NAME WANT_STATUS WANT_TEXT [KEY VALUE | KEY -]: the base run with one
# figure changed (a later line of a later log wins) or left out ("-").
case_() {
  name=$1 want=$2 text=$3
  dir=$work/$name
  mkdir "$dir"
  if [ "${5:-}" = "-" ]; then
    base | grep -v "^result $4 " >"$dir/a.txt"
  else
    base >"$dir/a.txt"
    [ $# -ge 5 ] && printf 'result %s %s\n' "$4" "$5" >"$dir/b.txt"
  fi
  bash "$report" "$dir" >"$dir/out" 2>&1
  got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit $got, wanted $want: $(cat "$dir/out")"
  if [ -n "$text" ] && ! grep -qF -- "$text" "$dir/out"; then
    fail "$name: the report does not say \"$text\": $(cat "$dir/out")"
  fi
}

case_ every_target_kept 0 ""
case_ frame_too_slow 1 "missed its target: frame warm (ms, median): 1.5, target <= 1" frame_ms_median 1.5
case_ frame_on_its_bound 0 "" frame_ms_median 1
case_ speedup_too_small 1 "missed its target: speed-up over SDL renderer: 2.9, target >= 3" frame_speedup 2.9
case_ clock_early_beyond_bound 1 "missed its target: clock drift (ms): -1.5, target within ±1" clock_drift_ms -1.5
case_ clock_early_within_bound 0 "" clock_drift_ms -0.5
case_ clock_late_beyond_bound 1 "missed its target: clock drift (ms): 1.5" clock_drift_ms 1.5
case_ scaled_present_cpu_over_a_ms 1 "missed its target: present scaled x2, CPU (ms): 1.2, target few tenths" present_cpu_ms_scaled 1.2
case_ generator_on_its_strict_bound 1 "missed its target: level generator (ms, median): 1000, target < 1000" generate_ms_median 1000
case_ selfcheck_over_two_ms 1 "missed its target: kernel self-check (ms, median): 2.5, target < 2" kernel_selfcheck_ms 2.5
case_ startup_not_measured 1 "start-up (ms, median of 5): not measured" startup_ms -
case_ untargeted_figure_missing 1 "could not be measured" present_ms_median -
case_ untargeted_figure_large 0 "" present_ms_median 99
case_ idle_sound_too_busy 1 "missed its target: idle CPU, sound on (points): 0.4, target <= 0.3" idle_cpu_points_sound 0.4
case_ peer_frame_off_by_a_pixel 1 "missed its target: scroll, pixels off: 1, target <= 0" scroll_dirty_peer_pixels_differing 1
case_ play_ratio_over 1 "missed its target: play e2e, game / peer: 1.3, target <= 1.2" play_e2e_ratio_dirty_peer 1.3
# Targets that are a share of another figure of the same run (0.5 here).
case_ static_over_a_tenth_of_memcpy 1 "missed its target: static e2e CPU vs memcpy: 0.06, target <= 0.0500" static_e2e_cpu_ms_paced_median 0.06
case_ static_on_a_tenth_of_memcpy 0 "" static_e2e_cpu_ms_paced_median 0.05
case_ first_frame_over_every_field_new 1 "missed its target: first frame vs every field new: 0.6" first_frame_ms_paced_median 0.6
case_ yardstick_of_a_share_missing 1 "first frame vs every field new: frame_ms_fields_composited_paced_median not measured" frame_ms_fields_composited_paced_median -

# A passing run's table says ok and writes every figure.
grep -q ' ok$' "$work/every_target_kept/out" || fail "a passing run's table shows no ok"
! grep -q null "$work/every_target_kept/results.json" || fail "a passing run left a null in results.json"

[ "$failures" -eq 0 ] || exit 1
echo "report_test: every case as expected"

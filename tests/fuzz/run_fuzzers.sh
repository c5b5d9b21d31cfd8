#!/bin/sh
# Builds and runs the libFuzzer targets.
#   run_fuzzers.sh build SOURCE_DIR TREE            configure (preset fuzz) and build TREE
#   run_fuzzers.sh run   SOURCE_DIR TREE NAME SECS  run one target for SECS seconds
#   run_fuzzers.sh all   SOURCE_DIR TREE SECS       both, for every target
# New inputs go to TREE/corpus/NAME (the committed seeds under
# tests/fuzz/corpus/NAME are only read); crashes to TREE/artifacts/. The
# executions of each run are appended to TREE/fuzz-stats.txt.
set -eu
mode=$1
src=$2
tree=$3
jobs=${KOLVANE_JOBS:-$(nproc)}

build() {
  (cd "$src" && cmake --preset fuzz -B "$tree" >/dev/null)
  cmake --build "$tree" --target kolvane_fuzzers -j "$jobs"
}

run() {
  name=$1
  seconds=$2
  work=$tree/corpus/$name
  seeds=$src/tests/fuzz/corpus/$name
  log=$tree/logs/$name.log
  mkdir -p "$work" "$tree/artifacts" "$tree/logs"
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
  export LSAN_OPTIONS=suppressions=$src/tests/sanitizers/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  status=0
  "$tree/fuzzers/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$tree/artifacts/$name-" \
    "$work" "$seeds" >"$log" 2>&1 || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$name: ${execs:-?} executions in ${seconds} s, exit status $status" | tee -a "$tree/fuzz-stats.txt"
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    ls "$tree/artifacts" | sed "s|^|artifact: $tree/artifacts/|"
  fi
  return "$status"
}

case $mode in
  build) build ;;
  run) run "$4" "$5" ;;
  all)
    build
    failed=0
    for source in "$src"/tests/fuzz/*_fuzzer.cpp; do
      run "$(basename "$source" .cpp)" "$4" || failed=1
    done
    exit "$failed"
    ;;
  *) echo "usage: $0 build|run|all SOURCE_DIR TREE ..." >&2; exit 2 ;;
esac

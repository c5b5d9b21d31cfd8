#!/bin/sh
# Builds the sources in a nested tree with one sanitizer and runs the unit
# suite there; with AddressSanitizer also one whole game of the real binary in
# a real window (the dialog, a level won, the title menu, a close request, a
# clean exit). Every report stops the run.
#   run_sanitized_suite.sh address|thread SOURCE_DIR BUILD_DIR [CC CXX]
set -eu
kind=$1
src=$2
out=$3
cc=${4:-cc}
cxx=${5:-c++}
jobs=${KOLVANE_JOBS:-$(nproc)}
supp=$src/tests/sanitizers

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$supp/tsan.supp

cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DKOLVANE_SANITIZE="$kind" -DKOLVANE_NESTED_BUILD=ON >/dev/null
cmake --build "$out" -j "$jobs"

# ThreadSanitizer needs a memory layout that very random address spaces can
# break; without address randomisation it always gets one.
run=""
if [ "$kind" = thread ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  run="setarch $(uname -m) -R"
fi
$run ctest --test-dir "$out" -L unit --output-on-failure -j "$jobs"
if [ "$kind" = address ]; then
  ctest --test-dir "$out" --output-on-failure \
    -R '^e2e\.RealWindow\.WonGameShowsTheBannerAndReturnsToTheMenu$'
fi

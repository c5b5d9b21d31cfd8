#!/bin/sh
# The include check (scripts/check-includes) must fail on an include its
# targets' links do not allow, naming the file, the line and the rule, and
# pass on every include they do allow: first on a small made-up tree whose
# graph is written here, then on the real tree's graph with an upward include
# put into a copy of core/.
#   check_includes_test.sh SOURCE_DIR GRAPH
set -u
source_dir=$1
real_graph=$2
check=$source_dir/scripts/check-includes
work=$(mktemp -d "${TMPDIR:-/tmp}/kolvane-includes-XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() { echo "check_includes_test: $*" >&2; failures=$((failures + 1)); }

# base: low <- mid (PUBLIC) <- app; side links low PRIVATE and is linked by
# app, so side's own files may include low's but side's exposed header may
# not. lone.h has a .cpp no target builds and no library beside it.
base() {
  tree=$1
  mkdir -p "$tree/low" "$tree/mid" "$tree/side" "$tree/app" "$tree/odd"
  printf '#pragma once\n' >"$tree/low/low.h"
  printf '#include "low/low.h"\n' >"$tree/low/low.cpp"
  printf '#pragma once\n#include "low/low.h"\n' >"$tree/mid/mid.h"
  printf '#include "mid/mid.h"\n' >"$tree/mid/mid.cpp"
  printf '#pragma once\n' >"$tree/side/side.h"
  printf '#pragma once\n#include "low/low.h"\n' >"$tree/side/inner.h"
  printf '#include "side/side.h"\n#include "side/inner.h"\n' >"$tree/side/side.cpp"
  printf '#include "mid/mid.h"\n#include "side/side.h"\n' >"$tree/app/main.cpp"
  printf '#pragma once\n' >"$tree/odd/lone.h"
  printf '#pragma once\n' >"$tree/odd/two.h"
  cat >"$tree/graph.txt" <<'EOF'
target low low STATIC_LIBRARY
source low low/low.cpp
target mid mid STATIC_LIBRARY
source mid mid/mid.cpp
links mid low
passes mid low
target side side STATIC_LIBRARY
source side side/side.cpp
links side low
target app app EXECUTABLE
source app app/main.cpp
links app mid
links app side
target odd_a odd STATIC_LIBRARY
target odd_b odd STATIC_LIBRARY
EOF
}

# case NAME WANT_STATUS WANT_TEXT [FILE LINE]: the base tree with LINE
# appended to FILE.
case_() {
  name=$1 want=$2 text=$3
  tree=$work/$name
  base "$tree"
  [ $# -ge 5 ] && printf '%s\n' "$5" >>"$tree/$4"
  sh "$check" "$tree/graph.txt" "$tree" >"$tree/out" 2>&1
  got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit $got, wanted $want: $(cat "$tree/out")"
  if [ -n "$text" ] && ! grep -qF -- "$text" "$tree/out"; then
    fail "$name: the check does not say \"$text\": $(cat "$tree/out")"
  fi
}

case_ links_kept 0 ""
case_ public_link_passed_on 0 "" app/main.cpp '#include "low/low.h"'
case_ private_header_sees_private_link 0 "" side/side.cpp '#include "low/low.h"'
case_ upward_from_a_source 1 \
  'low/low.cpp:2: includes "mid/mid.h" of mid, which low does not link.' \
  low/low.cpp '#include "mid/mid.h"'
case_ upward_from_a_header 1 \
  'low/low.h:2: includes "app/main.cpp" of app, but this header is compiled by the users of low' \
  low/low.h '#include "app/main.cpp"'
case_ private_header_included_by_a_user 1 \
  'side/inner.h:2: includes "low/low.h" of low, but this header is compiled by the users of side' \
  app/main.cpp '#include "side/inner.h"'
case_ exposed_header_with_private_link 1 \
  'side/side.h:2: includes "low/low.h" of low, but this header is compiled by the users of side, which passes on only: nothing.' \
  side/side.h '#include "low/low.h"'
case_ exposed_through_another_header 1 \
  'side/inner.h:2: includes "low/low.h" of low, but this header is compiled by the users of side' \
  side/side.h '#include "side/inner.h"'
case_ header_without_a_target 1 \
  'low/low.cpp:2: includes "odd/two.h", which belongs to no target' \
  low/low.cpp '#include "odd/two.h"'

# With mid's link to low made PRIVATE, app no longer reaches low.
tree=$work/linked_but_two_steps_down
base "$tree"
grep -v '^passes mid low$' "$tree/graph.txt" >"$tree/graph2.txt"
printf '#include "low/low.h"\n' >>"$tree/app/main.cpp"
if sh "$check" "$tree/graph2.txt" "$tree" >"$tree/out2" 2>&1; then
  fail "linked_but_two_steps_down: passed with low two PRIVATE steps down"
elif ! grep -qF 'app/main.cpp:3: includes "low/low.h" of low, which app does not link' "$tree/out2"; then
  fail "linked_but_two_steps_down: $(cat "$tree/out2")"
fi

# The real graph: the game's core, the clock and the shell copied, and the
# core made to include the clock above it.
real=$work/real
mkdir -p "$real"
cp -R "$source_dir/core" "$source_dir/sim" "$source_dir/shell" "$real/"
if ! sh "$check" "$real_graph" "$real" >"$real/out" 2>&1; then
  fail "real tree copy: fails before the upward include: $(cat "$real/out")"
fi
printf '#include "sim/convoy_clock.h"\n' >>"$real/core/game_state.h"
line=$(wc -l <"$real/core/game_state.h" | tr -d ' ')
if sh "$check" "$real_graph" "$real" >"$real/out" 2>&1; then
  fail "real tree copy: core/game_state.h includes sim/convoy_clock.h, yet the check passed"
elif ! grep -qF "core/game_state.h:$line: includes \"sim/convoy_clock.h\" of kolvane_sim, but this header is compiled by the users of kolvane_core" "$real/out"; then
  fail "real tree copy: unexpected report: $(cat "$real/out")"
fi

[ "$failures" -eq 0 ] && echo "check_includes_test: all cases behave"
[ "$failures" -eq 0 ]

# Compiles swapped_ids.cpp once per case: case 0 must compile, every other
# case must be refused by the compiler. Run by CTest as ids_do_not_mix.
#   -DCOMPILER=... -DSOURCE_DIR=... -DCASES=N
set(snippet ${SOURCE_DIR}/tests/compile_fail/swapped_ids.cpp)
foreach(case RANGE 0 ${CASES})
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR} -DKOLVANE_CASE=${case} ${snippet}
    RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
  if(case EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "the ids used as meant do not compile:\n${errors}")
  elseif(NOT case EQUAL 0 AND result EQUAL 0)
    message(FATAL_ERROR "case ${case} of swapped_ids.cpp compiles, but mixes two kinds of id")
  endif()
endforeach()
message(STATUS "ids used as meant compile; the ${CASES} mixed uses are refused")

# CTest runs of the fuzzers (label fuzz): one test builds the fuzzing tree in
# build/fuzz, then each target runs for KOLVANE_FUZZ_SECONDS from its seed
# corpus. `make fuzz` runs them for longer.
set(KOLVANE_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs under CTest")
set(KOLVANE_FUZZ_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_fuzzers.sh)
set(KOLVANE_FUZZ_TREE ${CMAKE_BINARY_DIR}/fuzz)

add_test(NAME fuzz.build COMMAND sh ${KOLVANE_FUZZ_SCRIPT} build ${CMAKE_SOURCE_DIR} ${KOLVANE_FUZZ_TREE})
set_tests_properties(fuzz.build PROPERTIES
  LABELS fuzz TIMEOUT 1800 FIXTURES_SETUP kolvane_fuzz_tree)

file(GLOB KOLVANE_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzzer.cpp)
foreach(source ${KOLVANE_FUZZ_TARGETS})
  get_filename_component(name ${source} NAME_WE)
  add_test(NAME fuzz.${name}
    COMMAND sh ${KOLVANE_FUZZ_SCRIPT} run ${CMAKE_SOURCE_DIR} ${KOLVANE_FUZZ_TREE} ${name}
            ${KOLVANE_FUZZ_SECONDS})
  set_tests_properties(fuzz.${name} PROPERTIES
    LABELS fuzz TIMEOUT 900 FIXTURES_REQUIRED kolvane_fuzz_tree)
endforeach()

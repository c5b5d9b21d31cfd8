# libFuzzer targets, built only in the fuzzing tree (KOLVANE_FUZZ, clang, the
# game compiled with -fsanitize=fuzzer-no-link,address,undefined). Every
# tests/fuzz/*_fuzzer.cpp becomes one target in <build>/fuzzers/.
file(GLOB KOLVANE_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzzer.cpp)
add_custom_target(kolvane_fuzzers)
foreach(source ${KOLVANE_FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE kolvane_game)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_dependencies(kolvane_fuzzers ${name})
endforeach()

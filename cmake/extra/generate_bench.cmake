# The level generator's benchmark, run by `make bench` (bench/run_bench.sh)
# like the others and never by CTest. It needs no benchmark library.
add_executable(kolvane_bench_generate ${CMAKE_SOURCE_DIR}/bench/generate_bench.cpp)
target_link_libraries(kolvane_bench_generate PRIVATE kolvane_map_tool)
set_target_properties(kolvane_bench_generate
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

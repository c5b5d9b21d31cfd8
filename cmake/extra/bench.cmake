# Benchmark harnesses in build/bench/. They are built with everything else
# but never registered with CTest: `make test` runs none of them, `make bench`
# (bench/run_bench.sh) runs them all.
find_package(benchmark QUIET)
pkg_check_modules(BENCH_X11 QUIET IMPORTED_TARGET x11)
if(NOT benchmark_FOUND OR NOT BENCH_X11_FOUND)
  message(STATUS "Google Benchmark or Xlib missing: benchmark harnesses not built")
  return()
endif()

set(KOLVANE_BENCH_DIR ${CMAKE_BINARY_DIR}/bench)

# Shared by the harnesses: the worst-case scene and its SDL yardstick.
add_library(kolvane_bench_support STATIC
  bench/playfield_scene.cpp bench/peer_assets.cpp bench/peer_renderer.cpp
  bench/surface_peer.cpp bench/frame_floor.cpp bench/fifo_host.cpp)
target_link_libraries(kolvane_bench_support
  PUBLIC kolvane_game PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::FONTCONFIG)

# The floor is measured as the canvas's own kernels are built.
set_source_files_properties(bench/frame_floor.cpp PROPERTIES COMPILE_OPTIONS "-O3")

add_executable(kolvane_bench_frame bench/frame_bench.cpp)
target_link_libraries(kolvane_bench_frame PRIVATE kolvane_bench_support benchmark::benchmark)

add_executable(kolvane_bench_click bench/click_latency.cpp)
target_link_libraries(kolvane_bench_click PRIVATE kolvane_bench_support)

add_executable(kolvane_bench_clock bench/clock_drift.cpp)
target_link_libraries(kolvane_bench_clock PRIVATE kolvane_game)

add_executable(kolvane_xprobe bench/xprobe.cpp)
target_link_libraries(kolvane_xprobe PRIVATE PkgConfig::BENCH_X11)
target_include_directories(kolvane_xprobe PRIVATE ${CMAKE_SOURCE_DIR})

set_target_properties(kolvane_bench_frame kolvane_bench_click kolvane_bench_clock kolvane_xprobe
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KOLVANE_BENCH_DIR})

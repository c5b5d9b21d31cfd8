# Reliability runs on top of the unit tests, each under its own CTest label:
#   asan, tsan  the unit suite rebuilt and run again under the sanitizers
#   fuzz        libFuzzer targets for the level loader and the image loaders
#   soak        200,000 frames of random play on the scripted host
#   e2e         the real game under Xvfb, driven with real clicks and keys
# The sanitizer and fuzzing builds are nested build trees inside this one
# (build/asan, build/tsan, build/fuzz); they set KOLVANE_NESTED_BUILD so that
# they do not nest again.
option(KOLVANE_NESTED_BUILD "A build tree made by one of the reliability runs" OFF)
option(KOLVANE_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

set(KOLVANE_RELIABILITY_DIR ${CMAKE_SOURCE_DIR}/tests)

if(KOLVANE_FUZZ)
  include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzzers.cmake)
endif()

if(NOT KOLVANE_NESTED_BUILD AND KOLVANE_SANITIZE STREQUAL "")
  include(${CMAKE_SOURCE_DIR}/tests/sanitizers/sanitizers.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_runs.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/soak/soak.cmake)
  include(${CMAKE_SOURCE_DIR}/tests/e2e/e2e.cmake)
endif()

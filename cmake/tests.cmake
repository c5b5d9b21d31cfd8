# Unit and scripted-host tests: one executable per tests/*_test.cpp, every
# test case registered with CTest under the label "unit". Tests run from the
# repository root, where the game finds gfx/ and levels/.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB KOLVANE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
file(GLOB KOLVANE_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(kolvane_test_support STATIC ${KOLVANE_TEST_SUPPORT})
target_link_libraries(kolvane_test_support PUBLIC kolvane_game GTest::gtest)
target_compile_definitions(kolvane_test_support PUBLIC KOLVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

foreach(source ${KOLVANE_TEST_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE kolvane_test_support GTest::gtest_main)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES LABELS unit
    DISCOVERY_TIMEOUT 60)
endforeach()

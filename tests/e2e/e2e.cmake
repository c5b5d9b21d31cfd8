# Real-window tests (label e2e): the built game under a private Xvfb, driven
# with xdotool. Each test starts its own X server and game.
find_package(X11 REQUIRED)
file(GLOB KOLVANE_E2E_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_executable(kolvane_e2e ${KOLVANE_E2E_SOURCES})
target_link_libraries(kolvane_e2e PRIVATE kolvane_test_support X11::X11 GTest::gtest_main)
target_compile_definitions(kolvane_e2e PRIVATE
  KOLVANE_GAME_BINARY="$<TARGET_FILE:kolvane>"
  KOLVANE_DIALOG_BINARY="$<TARGET_FILE:kolvane-dialog>"
  KOLVANE_E2E_ARTIFACTS="${CMAKE_BINARY_DIR}/e2e-artifacts"
  KOLVANE_E2E_WORK="${CMAKE_BINARY_DIR}/e2e-work")
add_dependencies(kolvane_e2e kolvane kolvane-dialog)
gtest_discover_tests(kolvane_e2e
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  TEST_PREFIX e2e.
  PROPERTIES LABELS e2e TIMEOUT 120
  DISCOVERY_TIMEOUT 60)

# The soak run (label soak): 200,000 frames of random play on the scripted
# host, from the repository root so that the game finds gfx/ and levels/.
add_executable(kolvane_soak ${CMAKE_CURRENT_LIST_DIR}/soak_main.cpp)
target_link_libraries(kolvane_soak PRIVATE kolvane_test_support)
add_test(NAME soak.random_play COMMAND kolvane_soak 200000)
set_tests_properties(soak.random_play PROPERTIES
  LABELS soak TIMEOUT 1200 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})

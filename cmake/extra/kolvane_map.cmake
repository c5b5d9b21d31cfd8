# The level tool kolvane-map: its commands live in a library that the tests
# link too, so they can run the solver and the text form in-process; the
# binary itself is run by a few tests for its exit codes.
file(GLOB KOLVANE_MAP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/kolvane-map/*.cpp)
list(FILTER KOLVANE_MAP_SOURCES EXCLUDE REGEX "tools/kolvane-map/main\\.cpp$")
add_library(kolvane_map_tool STATIC ${KOLVANE_MAP_SOURCES})
target_link_libraries(kolvane_map_tool PUBLIC kolvane_game)

add_executable(kolvane-map ${CMAKE_SOURCE_DIR}/tools/kolvane-map/main.cpp)
target_link_libraries(kolvane-map PRIVATE kolvane_map_tool)
set_target_properties(kolvane-map PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

foreach(test map_tool_test levels_test level_measures_test generate_test)
  if(TARGET ${test})
    target_link_libraries(${test} PRIVATE kolvane_map_tool)
    target_compile_definitions(${test} PRIVATE KOLVANE_MAP_TOOL="$<TARGET_FILE:kolvane-map>")
    add_dependencies(${test} kolvane-map)
  endif()
endforeach()

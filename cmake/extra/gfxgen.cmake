# The art generator: draws every picture under gfx/ and the desktop icons
# under data/icons/ from code. The committed files are its output; the test
# below regenerates them and insists on the same bytes.
find_package(PNG REQUIRED)
target_link_libraries(kolvane_platform PRIVATE PNG::PNG)

file(GLOB KOLVANE_GFXGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/gfxgen/*.cpp)
list(FILTER KOLVANE_GFXGEN_SOURCES EXCLUDE REGEX "/(main|preview)\\.cpp$")
add_library(kolvane_gfxgen_art STATIC ${KOLVANE_GFXGEN_SOURCES})
target_link_libraries(kolvane_gfxgen_art PUBLIC kolvane_platform)
# Fused multiply-add would round differently on some machines; the pictures
# must come out the same everywhere.
target_compile_options(kolvane_gfxgen_art PRIVATE -ffp-contract=off)

add_executable(kolvane-gfxgen ${CMAKE_SOURCE_DIR}/tools/gfxgen/main.cpp)
target_link_libraries(kolvane-gfxgen PRIVATE kolvane_gfxgen_art)
set_target_properties(kolvane-gfxgen PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# A mock playfield of all the sprites together, for judging them by eye.
add_executable(kolvane-gfxpreview ${CMAKE_SOURCE_DIR}/tools/gfxgen/preview.cpp)
target_link_libraries(kolvane-gfxpreview PRIVATE kolvane_gfxgen_art)
set_target_properties(kolvane-gfxpreview PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

add_test(NAME gfxgen_output_matches_committed_files
  COMMAND ${CMAKE_COMMAND}
    -DGENERATOR=$<TARGET_FILE:kolvane-gfxgen>
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DWORK_DIR=${CMAKE_BINARY_DIR}/gfxgen_check
    -P ${CMAKE_SOURCE_DIR}/tools/gfxgen/check_output.cmake)
set_tests_properties(gfxgen_output_matches_committed_files PROPERTIES LABELS unit)

# The unit test of the pictures' properties draws them itself.
if(TARGET gfxgen_art_test)
  target_link_libraries(gfxgen_art_test PRIVATE kolvane_gfxgen_art)
endif()

# The canvas's row kernels blend millions of pixels per frame; they are
# written as plain loops for the vectoriser, which needs -O3 to take them on.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/platform/pixel_rows.cpp
  TARGET_DIRECTORY kolvane_platform
  PROPERTIES COMPILE_OPTIONS "-O3")

# Runs the art generator into a fresh folder and compares every file it is
# meant to write with the committed copy, byte for byte.
# Called by CTest with -DGENERATOR=... -DSOURCE_DIR=... -DWORK_DIR=... and
# -DPICTURES=a.bmp,b.bmp,..., the pictures the game's code names
# (cmake/game_pictures.cmake).
string(REPLACE "," ";" KOLVANE_GFX_FILES "${PICTURES}")
set(KOLVANE_ICON_SIZES 48 64 128 256)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generator failed with ${status}")
endif()

set(pairs)
foreach(name ${KOLVANE_GFX_FILES})
  list(APPEND pairs "gfx/${name}=gfx/${name}")
endforeach()
foreach(size ${KOLVANE_ICON_SIZES})
  set(icon "icons/hicolor/${size}x${size}/apps/kolvane.png")
  list(APPEND pairs "${icon}=data/${icon}")
endforeach()

set(failures 0)
foreach(pair ${pairs})
  string(REPLACE "=" ";" parts ${pair})
  list(GET parts 0 generated)
  list(GET parts 1 committed)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${WORK_DIR}/${generated} ${SOURCE_DIR}/${committed} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "${generated} differs from ${committed} (or is missing)")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# Nothing beyond the expected files may appear.
file(GLOB_RECURSE produced RELATIVE ${WORK_DIR} ${WORK_DIR}/*)
list(LENGTH produced producedCount)
list(LENGTH pairs expectedCount)
if(NOT producedCount EQUAL expectedCount)
  message(SEND_ERROR "generator wrote ${producedCount} files, expected ${expectedCount}")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} generated file(s) differ from the committed ones")
endif()

# Runs the sound generator into a fresh folder and compares every file it is
# meant to write with the committed copy under sfx/, byte for byte.
# Called by CTest with -DGENERATOR=... -DSOURCE_DIR=... -DWORK_DIR=...
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${GENERATOR} ${WORK_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generator failed with ${status}")
endif()

# The committed folder names the files: every one must be made again, and
# nothing else may appear.
file(GLOB committed RELATIVE ${SOURCE_DIR}/sfx ${SOURCE_DIR}/sfx/*.wav)
file(GLOB_RECURSE produced RELATIVE ${WORK_DIR}/sfx ${WORK_DIR}/*)
list(SORT committed)
list(SORT produced)
if(NOT committed STREQUAL produced)
  message(FATAL_ERROR "generator wrote [${produced}], sfx/ holds [${committed}]")
endif()
list(LENGTH committed count)
if(count EQUAL 0)
  message(FATAL_ERROR "sfx/ holds no sounds")
endif()

set(failures 0)
foreach(name ${committed})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
    ${WORK_DIR}/sfx/${name} ${SOURCE_DIR}/sfx/${name} RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(SEND_ERROR "sfx/${name} differs from what the generator makes")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} generated sound(s) differ from the committed ones")
endif()

# The unit suite again, built with AddressSanitizer + UndefinedBehaviorSanitizer
# and, separately, with ThreadSanitizer, each in a nested build tree.
set(KOLVANE_SANITIZER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/run_sanitized_suite.sh)
foreach(kind address thread)
  if(kind STREQUAL "address")
    set(label asan)
  else()
    set(label tsan)
  endif()
  add_test(NAME ${label}.unit
    COMMAND sh ${KOLVANE_SANITIZER_SCRIPT} ${kind} ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/${label}
            ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER})
  set_tests_properties(${label}.unit PROPERTIES LABELS ${label} TIMEOUT 3600)
endforeach()

# The game's pictures, read from where the game's code names them: each
# terrain's and object's in core/field_table.h, the others in
# assets/catalogue.h. The install, the art generator's check and the install
# check all take this one list, so a picture named there is installed,
# generated and checked without being listed again.
set(KOLVANE_PICTURE_HEADERS
  ${PROJECT_SOURCE_DIR}/core/field_table.h ${PROJECT_SOURCE_DIR}/assets/catalogue.h)
set(KOLVANE_PICTURES)
foreach(header ${KOLVANE_PICTURE_HEADERS})
  file(STRINGS ${header} lines REGEX "\"[A-Za-z0-9_]+\\.(bmp|jpg)\"")
  foreach(line ${lines})
    string(REGEX MATCHALL "\"[A-Za-z0-9_]+\\.(bmp|jpg)\"" names "${line}")
    foreach(name ${names})
      string(REPLACE "\"" "" name ${name})
      list(APPEND KOLVANE_PICTURES ${name})
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES KOLVANE_PICTURES)
list(SORT KOLVANE_PICTURES)
# A new picture in either header reconfigures the build.
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${KOLVANE_PICTURE_HEADERS})

# Writes what the include check (scripts/check-includes) needs to know about
# the targets, read from the targets themselves so the links stay the only
# place the layering is written down:
#   target NAME DIR KIND      every library and executable of the project
#   source NAME FILE          a file it compiles (or lists), from the top
#   links NAME OTHER          a target it links, PUBLIC or PRIVATE
#   passes NAME OTHER         one it passes on to whoever links it (PUBLIC)
# Called once, at the end of the top-level CMakeLists.txt, when every target
# exists.

function(kolvane_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kolvane_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project's own targets among a list of link items: imported targets,
# system libraries and generator expressions say nothing about the rooms.
# A static library's private links reach its users as $<LINK_ONLY:...>; they
# are links, not headers the users may see, so they are left out as well.
function(kolvane_own_targets items out)
  set(own)
  foreach(item ${items})
    if(item MATCHES "^\\$<" OR NOT TARGET ${item})
      continue()
    endif()
    get_target_property(aliased ${item} ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(NOT imported)
      list(APPEND own ${item})
    endif()
  endforeach()
  set(${out} ${own} PARENT_SCOPE)
endfunction()

# Appends a line "WORD TARGET OTHER" to the variable named out for each of
# the project's targets in the target's link property.
function(kolvane_graph_links target property word out)
  get_target_property(items ${target} ${property})
  if(NOT items)
    set(items)
  endif()
  kolvane_own_targets("${items}" own)
  set(text "${${out}}")
  foreach(other ${own})
    string(APPEND text "${word} ${target} ${other}\n")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(kolvane_write_room_graph file)
  kolvane_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(text "")
  foreach(target ${targets})
    get_target_property(kind ${target} TYPE)
    if(NOT kind MATCHES "LIBRARY$|^EXECUTABLE$")
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH reldir ${PROJECT_SOURCE_DIR} ${dir})
    if(reldir STREQUAL "")
      set(reldir .)
    endif()
    string(APPEND text "target ${target} ${reldir} ${kind}\n")
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources)
    endif()
    foreach(source ${sources})
      if(source MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${path} NORMALIZE generated)
      if(inside AND NOT generated)
        file(RELATIVE_PATH relpath ${PROJECT_SOURCE_DIR} ${path})
        string(APPEND text "source ${target} ${relpath}\n")
      endif()
    endforeach()
    # An INTERFACE library links nothing itself; it only passes on.
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      kolvane_graph_links(${target} LINK_LIBRARIES links text)
    endif()
    kolvane_graph_links(${target} INTERFACE_LINK_LIBRARIES passes text)
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# Install rules: the game and its level tool, their data, and the desktop
# integration (menu entry, icons, AppStream metadata, man pages).
#
#   bin/kolvane, bin/kolvane-map
#   libexec/kolvane/kolvane-dialog   the open-file dialog (platform/dialog/)
#   share/kolvane/gfx/*          images, looked up beside the executable
#   share/kolvane/levels/*.map
#   share/applications/kolvane.desktop
#   share/icons/hicolor/<N>x<N>/apps/kolvane.png
#   share/metainfo/kolvane.metainfo.xml
#   share/man/man6/kolvane.6, kolvane-map.6
#   share/doc/kolvane/LICENSE, README.md
include(GNUInstallDirs)

# The date of the release named by project(VERSION); metainfo and man pages
# carry both.
set(KOLVANE_RELEASE_DATE "2026-12-18")
set(KOLVANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kolvane)
set(KOLVANE_CONFIGURED_DIR ${CMAKE_BINARY_DIR}/data)

configure_file(${CMAKE_SOURCE_DIR}/data/kolvane.metainfo.xml.in
               ${KOLVANE_CONFIGURED_DIR}/kolvane.metainfo.xml @ONLY)
foreach(page kolvane.6 kolvane-map.6)
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page} ${KOLVANE_CONFIGURED_DIR}/man/${page} @ONLY)
endforeach()

install(TARGETS kolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The level tool's target is defined in another file of cmake/extra, which may
# be included after this one: decide at the end of the top-level directory.
function(kolvane_install_map_tool)
  if(TARGET kolvane-map)
    install(TARGETS kolvane-map RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kolvane_install_map_tool)

file(GLOB KOLVANE_IMAGES CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/gfx/*.bmp ${CMAKE_SOURCE_DIR}/gfx/*.jpg)
install(FILES ${KOLVANE_IMAGES} DESTINATION ${KOLVANE_DATA_DIR}/gfx)

file(GLOB KOLVANE_LEVELS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*.map)
install(FILES ${KOLVANE_LEVELS} DESTINATION ${KOLVANE_DATA_DIR}/levels)

install(FILES ${CMAKE_SOURCE_DIR}/data/kolvane.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KOLVANE_CONFIGURED_DIR}/kolvane.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KOLVANE_CONFIGURED_DIR}/man/kolvane.6 ${KOLVANE_CONFIGURED_DIR}/man/kolvane-map.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Icons keep their size folder: data/icons/hicolor/48x48/apps/kolvane.png
# goes to share/icons/hicolor/48x48/apps/kolvane.png.
file(GLOB KOLVANE_ICONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/icons/hicolor/*/apps/kolvane.png)
foreach(icon ${KOLVANE_ICONS})
  file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/data/icons ${icon})
  get_filename_component(folder ${relative} DIRECTORY)
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/${folder})
endforeach()

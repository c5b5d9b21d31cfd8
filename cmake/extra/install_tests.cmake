# Tests of the install tree and the desktop files, run by `make test`.
#  install_tree            installs into a temporary prefix and checks every file
#  desktop_file_validate   the menu entry
#  appstream_validate      the AppStream metadata
#  menu_on_xvfb (e2e)      the installed game started from / draws its title menu
# Both install tests write install_manifest.txt in the build folder, so they
# take turns.
set(KOLVANE_INSTALL_TESTS ${CMAKE_SOURCE_DIR}/tests/install)

add_test(NAME install_tree
         COMMAND sh ${KOLVANE_INSTALL_TESTS}/check_install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
                 ${PROJECT_VERSION} $<TARGET_EXISTS:kolvane-map>)
set_tests_properties(install_tree PROPERTIES LABELS unit TIMEOUT 180 RESOURCE_LOCK kolvane_install)

add_test(NAME desktop_file_validate
         COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/data/kolvane.desktop)
add_test(NAME appstream_validate
         COMMAND appstreamcli validate --no-net ${CMAKE_BINARY_DIR}/data/kolvane.metainfo.xml)
# Both tools print their complaints and may still exit 0 on warnings.
set_tests_properties(desktop_file_validate appstream_validate PROPERTIES
  LABELS unit TIMEOUT 60 FAIL_REGULAR_EXPRESSION "(^|[^a-z])(error|warning)[: ]|^[EW]: ")

add_test(NAME menu_on_xvfb
         COMMAND sh ${KOLVANE_INSTALL_TESTS}/menu_on_xvfb.sh ${CMAKE_BINARY_DIR})
set_tests_properties(menu_on_xvfb PROPERTIES LABELS e2e TIMEOUT 120 RESOURCE_LOCK kolvane_install)

# `make package`: a Debian package of the install tree, installed to /usr.
# The file is named the Debian way, kolvane_<version>_<arch>.deb; the library
# dependencies come from dpkg-shlibdeps, the font the game draws its texts
# with is named by hand, and so is the plugin SDL loads at run time for the
# window's title bar on a native Wayland desktop (libdecor finds its plugins
# itself, so dpkg-shlibdeps cannot see it). Without one the window there has
# no title bar and can be neither moved nor closed with the mouse; on X11 it
# is not needed, so the package recommends it rather than depends on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KOLVANE developers")
set(CPACK_PACKAGE_CONTACT "The KOLVANE developers <kolvane@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lead a supply convoy to a besieged fort")
set(CPACK_PACKAGE_DESCRIPTION
    "A small single-player strategy game. Lead a supply convoy across a map of\n"
    "17 x 17 fields to a besieged fort before the time runs out, steering it\n"
    "only with direction arrows laid on the fields with the mouse. Enemy\n"
    "cannons hit it, forest slows it down but shields it, water stops it.\n"
    "The game speaks German. Includes the level tool kolvane-map.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo | libdecor-0-plugin-1")

include(CPack)

# The SDL host asks the X server directly whether a window manager runs
# (platform/sdl_window_id.cpp); SDL keeps that knowledge to itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
target_link_libraries(kolvane_platform PRIVATE PkgConfig::X11)

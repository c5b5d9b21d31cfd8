# The SDL host asks a Wayland compositor for its input seat before SDL's
# Wayland driver starts (platform/wayland_seat.cpp).
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
target_link_libraries(kolvane_platform PRIVATE PkgConfig::WAYLAND_CLIENT)

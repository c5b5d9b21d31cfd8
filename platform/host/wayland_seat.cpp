/*
 * Opens a connection of its own to the compositor, lets one round trip run the registry callbacks,
 * and reports whether a wl_seat was among the globals announced.
 */
#include "platform/host/wayland_seat.h"

#include <wayland-client.h>

#include <cstring>

namespace kolvane {

namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

// libwayland stores a pointer to this table, not a copy, and aborts on a null entry, hence the
// empty OnGlobalRemove.
const wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};

}  // namespace

bool WaylandCompositorHasSeat() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool seat = false;
  wl_registry* registry = wl_display_get_registry(display);
  if (registry != nullptr) {
    wl_registry_add_listener(registry, &kListener, &seat);
    // One round trip delivers every global the compositor announces.
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return seat;
}

}  // namespace kolvane

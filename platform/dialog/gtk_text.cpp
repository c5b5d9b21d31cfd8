/*
 * Hands valid UTF-8 back unchanged and converts other bytes once, so a name with byte 0xD6 arrives
 * as "Ö".
 */
#include "platform/dialog/gtk_text.h"

#include <glib.h>

#include "platform/c_handle.h"

namespace kolvane {

std::string GtkText(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  const CHandle<gchar, g_free> converted(g_convert(text.data(), static_cast<gssize>(text.size()),
                                                   "UTF-8", "WINDOWS-1252", nullptr, nullptr,
                                                   nullptr));
  // A byte that Windows-1252 leaves undefined makes g_convert return null.
  if (converted == nullptr) return {};
  return std::string(converted.get());
}

}  // namespace kolvane

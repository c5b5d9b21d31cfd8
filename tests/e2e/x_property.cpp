/*
 * Asks the X server for one property of a window and passes its value on only when the reply's
 * type, format and count all match.
 */
#include "tests/e2e/x_property.h"

namespace kolvane::e2e {

std::optional<unsigned long> ReadSingleItem32(Display* d, Window window, const char* name,
                                              Atom type) {
  const Atom property = XInternAtom(d, name, False);
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<unsigned long> item;
  if (XGetWindowProperty(d, window, property, 0, 1, False, type, &actualType, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && actualType == type && format == 32 && count == 1) {
    // Xlib hands 32-bit items over as longs, whatever the machine's word size.
    item = *reinterpret_cast<unsigned long*>(data);
  }
  // Xlib allocates this buffer, so it is freed even when the checks above turned the reply down.
  if (data != nullptr) XFree(data);
  return item;
}

}  // namespace kolvane::e2e

#include "platform/host/desktop_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kolvane {

namespace {

constexpr double kBaseDpi = 96.0;
constexpr int kMaxFactor = 8;  // beyond any screen made; keeps the window size sane

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A whole number from 1 to kMaxFactor, or 0.
int WholeFactor(std::string_view text) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value >= 1 && value <= kMaxFactor ? value : 0;
}

// The value of "Xft.dpi:" in the resource database; 0 when absent or unusable.
double XftDpi(std::string_view resources) {
  double dpi = 0.0;
  while (!resources.empty()) {
    const size_t end = resources.find('\n');
    const std::string_view line = Trim(resources.substr(0, end));
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || Trim(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string value(Trim(line.substr(colon + 1)));
    char* parsed = nullptr;
    const double read = std::strtod(value.c_str(), &parsed);
    if (parsed != value.c_str() && *parsed == '\0' && std::isfinite(read) && read > 0) dpi = read;
  }
  return dpi;  // a later line wins, as in the database itself
}

}  // namespace

int DesktopScaleFactor(const ScaleInputs& inputs, int frameWidth, int frameHeight) {
  int factor = WholeFactor(inputs.gdkScale);
  if (factor == 0) {
    const double dpi = XftDpi(inputs.resources);
    factor = std::clamp(static_cast<int>(std::floor(dpi / kBaseDpi)), 1, kMaxFactor);
  }
  // A window bigger than the screen could not be seen whole.
  const bool knowsScreen = inputs.screenWidth > 0 && inputs.screenHeight > 0;
  while (factor > 1 && knowsScreen &&
         (factor * frameWidth > inputs.screenWidth || factor * frameHeight > inputs.screenHeight)) {
    --factor;
  }
  return factor;
}

}  // namespace kolvane

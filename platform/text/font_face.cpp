#include "platform/text/font_face.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "platform/sdl_handles.h"

namespace kolvane {

namespace {

constexpr std::string_view kStandInFamily = "DejaVu Sans";
constexpr int kMaxPixelHeight = 2048;
constexpr size_t kRecentLabels = 64;

using PatternHandle = CHandle<FcPattern, FcPatternDestroy>;

// SDL_ttf is started once for the process and kept until it ends.
bool StartFontRendering() {
  static std::once_flag once;
  static bool started = false;
  std::call_once(once, [] { started = TTF_Init() == 0; });
  return started;
}

bool HasFamily(FcPattern* match, std::string_view family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    const std::string wanted(family);
    if (strcasecmp(reinterpret_cast<const char*>(name), wanted.c_str()) == 0) return true;
  }
  return false;
}

bool ReadMatch(FcPattern* match, std::string_view family, FaceFile& face) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
  face.path = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(match, FC_INDEX, 0, &face.index) != FcResultMatch) face.index = 0;
  FcChar8* name = nullptr;
  if (HasFamily(match, family)) {
    face.family = std::string(family);
  } else if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    face.family = reinterpret_cast<const char*>(name);
  }
  return true;
}

bool OpenMatched(std::string_view family, bool bold, bool requireFamily, FaceFile& face) {
  if (!MatchFace(family, bold, face)) return false;
  return !requireFamily || strcasecmp(face.family.c_str(), std::string(family).c_str()) == 0;
}

}  // namespace

bool MatchFace(std::string_view family, bool bold, FaceFile& face) {
  const std::string name(family);
  const PatternHandle pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
  if (pattern == nullptr) return false;
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const PatternHandle match(FcFontMatch(nullptr, pattern.get(), &result));
  if (match == nullptr) return false;
  return ReadMatch(match.get(), family, face);
}

int PixelHeightForPoints(int points, float dpi) {
  const double pixels = std::round(static_cast<double>(points) * dpi / 72.0);
  return static_cast<int>(std::clamp(pixels, 0.0, static_cast<double>(kMaxPixelHeight)));
}

std::unique_ptr<FontFace> FontFace::Open(std::string_view family, int pixelHeight, bool bold) {
  if (pixelHeight <= 0 || !StartFontRendering()) return nullptr;
  FaceFile face;
  if (!OpenMatched(family, bold, true, face) && !OpenMatched(kStandInFamily, bold, false, face)) {
    return nullptr;
  }
  FontHandle font(TTF_OpenFontIndex(face.path.c_str(), pixelHeight, face.index));
  if (font == nullptr) return nullptr;
  return std::unique_ptr<FontFace>(new FontFace(std::move(font), face.family));
}

void FontFace::CloseFont(_TTF_Font* font) {
  TTF_CloseFont(font);
}

FontFace::~FontFace() = default;

const TextMask& FontFace::Render(std::string_view utf8) {
  std::string text(utf8);
  auto found = recent_.find(text);
  if (found != recent_.end()) return found->second;
  if (recent_.size() >= kRecentLabels) recent_.clear();
  TextMask mask = RenderUncached(text);
  return recent_.emplace(std::move(text), std::move(mask)).first->second;
}

TextMask FontFace::RenderUncached(const std::string& text) const {
  TextMask mask;
  if (text.empty()) return mask;
  const SurfaceHandle rendered(
      TTF_RenderUTF8_Blended(font_.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (rendered == nullptr) return mask;
  const SurfaceHandle converted(
      SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (converted == nullptr) return mask;
  SDL_Surface* argb = converted.get();
  mask.width = argb->w;
  mask.height = argb->h;
  mask.coverage.resize(static_cast<size_t>(mask.width) * mask.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < mask.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < mask.width; ++x) {
      mask.coverage[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
    }
  }
  SDL_UnlockSurface(argb);
  return mask;
}

void LoadFontFace(Canvas& canvas, FontId font, std::string_view face, int points, int flags,
                  float verticalDpi) {
  auto opened =
      FontFace::Open(face, PixelHeightForPoints(points, verticalDpi), (flags & kBoldFont) != 0);
  // Without a word here a system with no font at all shows a game without
  // any text and no hint why.
  if (opened == nullptr && canvas.FirstNoFontReport()) {
    std::fprintf(stderr, "kolvane: no font found (neither %.*s nor %.*s): texts are left out\n",
                 static_cast<int>(face.size()), face.data(),
                 static_cast<int>(kStandInFamily.size()), kStandInFamily.data());
  }
  canvas.PutFont(font, std::move(opened));
}

}  // namespace kolvane

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig leaves two blocks of its parsed configuration (allocated while it
// reads its XML files) unreachable at exit (288 bytes in the font tests);
// that is the library's, not a leak of ours. The leak checker's stack ends
// inside the library, which has no frame pointers, so the library's name is
// all the report can be matched by. Here as well as in
// tests/sanitizers/lsan.supp (which the test runs use, for the dialog helper
// too), so that an AddressSanitizer build of the game run by hand ignores it.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

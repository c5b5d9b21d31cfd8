/*
 * Splits filter text at '|' into descriptions and pattern lists and each list at ';', and
 * separately rewrites a single glob pattern so that its ASCII letters match either case. Nothing
 * is kept between calls.
 */
#include "platform/dialog/file_filter.h"

namespace kolvane {

namespace {

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t begin = 0;
  for (;;) {
    const size_t end = text.find(separator, begin);
    // Empty pieces are kept, so that descriptions stay at even positions and pattern lists at odd
    // ones.
    pieces.emplace_back(text.substr(begin, end == std::string_view::npos ? end : end - begin));
    if (end == std::string_view::npos) return pieces;
    begin = end + 1;
  }
}

std::vector<std::string> SplitPatterns(std::string_view list) {
  std::vector<std::string> patterns;
  for (std::string& pattern : Split(list, ';')) {
    if (!pattern.empty()) patterns.push_back(std::move(pattern));
  }
  return patterns;
}

// ASCII only and without the C library's locale: the helper runs in the
// player's locale, where a byte of a UTF-8 name may count as a letter.
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::vector<FileFilter> ParseFilterText(std::string_view text) {
  std::vector<FileFilter> filters;
  const std::vector<std::string> pieces = Split(text, '|');
  for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
    std::vector<std::string> patterns = SplitPatterns(pieces[i + 1]);
    // A pair dropped here moves later ones down: "A||B|*.b" yields B at index 0, the index
    // AddFilters compares with filterIndex.
    if (patterns.empty()) continue;
    filters.push_back(FileFilter{pieces[i], std::move(patterns)});
  }
  return filters;
}

std::string CaseInsensitivePattern(std::string_view pattern) {
  std::string result;
  bool inBrackets = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (inBrackets) {
      // Reading pattern[i - 1] below is in range, since a set is entered only after a '[' was
      // consumed.
      result += c;
      // A ']' right after the opening '[' (or "[!") belongs to the set.
      const bool firstInSet =
          pattern[i - 1] == '[' || (pattern[i - 1] == '!' && i >= 2 && pattern[i - 2] == '[');
      if (c == ']' && !firstInSet) inBrackets = false;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      result += c;
      // Taking the escaped character along keeps "\[" from opening a set; a lone trailing
      // backslash is copied by the last branch.
      result += pattern[++i];
    } else if (c == '[') {
      result += c;
      inBrackets = true;
    } else if (IsAsciiLetter(c)) {
      result += '[';
      result += LowerAscii(c);
      result += UpperAscii(c);
      result += ']';
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace kolvane

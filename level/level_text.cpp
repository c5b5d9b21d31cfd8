/*
 * Converts a level between its text form and LevelData, in both directions through one table,
 * kFieldChars. ParseLevelText hands the text to a Parser, whose Run cuts it into lines; ParseLine
 * sends each to the name, time or row parser, and rows fill the map from y = 0 down. The first
 * mistake goes through Fail, which stores the message and returns false up the whole chain of
 * calls. FormatLevelText goes the other way, field by field, and falls back to the
 * {terrain,object} escape for pairs the table lacks.
 */
#include "level/level_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "core/codes.h"
#include "core/field_table.h"

namespace kolvane {

namespace {

// Every symbol of the text form: each terrain alone, and the objects on the
// terrains the game's levels put them on; everything else takes the escape.
constexpr auto kFieldChars = [] {
  // The size is the sum of both source tables, so the two loops fill every entry and no empty
  // symbol is left for FieldOf to match.
  std::array<FieldSymbol, kTerrainKinds.size() + kObjectSymbols.size()> chars{};
  size_t next = 0;
  for (const TerrainKind& kind : kTerrainKinds) chars[next++] = {kind.symbol, kind.code, kNoObject};
  for (const FieldSymbol& field : kObjectSymbols) chars[next++] = field;
  return chars;
}();

// ParseRow tests for this character before it looks in kFieldChars, so a table symbol '{' could
// never be read back.
constexpr char kEscapeOpen = '{';
constexpr char kEscapeClose = '}';
constexpr std::string_view kTimeKeyword = "time";
constexpr std::string_view kNameKeyword = "name";

std::optional<char> SymbolOf(Terrain terrain, Object object) {
  for (const FieldSymbol& f : kFieldChars)
    if (f.terrain == terrain && f.object == object) return f.symbol;
  return std::nullopt;
}

const FieldSymbol* FieldOf(char symbol) {
  for (const FieldSymbol& f : kFieldChars)
    if (f.symbol == symbol) return &f;
  return nullptr;
}

// Run splits at '\n' only; counting '\r' as a blank lets files with CRLF line ends parse.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Whether text begins with word and a blank or its end.
bool StartsWithWord(std::string_view text, std::string_view word) {
  // When the prefix matches, text is at least as long as word, so the index in the second test
  // stays in range. The blank after it keeps "names" from passing as "name".
  return text.substr(0, word.size()) == word &&
         (text.size() == word.size() || IsBlank(text[word.size()]));
}

// A character as an error message quotes it: printable as is, else in hex.
std::string Quoted(char c) {
  // std::isprint is undefined for negative values, which a plain char above 0x7F may have.
  const auto byte = static_cast<unsigned char>(c);
  if (std::isprint(byte)) return std::string("'") + c + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "'\\x%02x'", byte);
  return hex;
}

// Walks the text line by line, remembering where it is for the messages.
class Parser {
 public:
  Parser(std::string_view text, std::string_view fileName, LevelData& level)
      : text_(text), fileName_(fileName), level_(level) {}

  bool Run(std::string& error);

 private:
  bool ParseLine(std::string_view line);
  bool ParseTime(std::string_view line);
  bool ParseName(std::string_view line, size_t first);
  bool ParseRow(std::string_view line);
  bool ParseEscape(std::string_view line, size_t& pos, uint8_t& terrain, uint8_t& object);
  bool ParseCode(std::string_view line, size_t& pos, uint8_t& code);
  bool Fail(size_t column, const std::string& message);

  std::string_view text_;
  std::string_view fileName_;
  LevelData& level_;
  int lineNumber_ = 0;
  bool haveTime_ = false;
  // Line numbers start at 1, so 0 is free to mean that no name was seen.
  int nameLine_ = 0;  // where the name was given, 0 before
  int rows_ = 0;
  std::string error_;
};

bool Parser::Fail(size_t column, const std::string& message) {
  error_ = std::string(fileName_) + ":" + std::to_string(lineNumber_) + ":" +
           std::to_string(column + 1) + ": " + message;
  return false;
}

bool Parser::Run(std::string& error) {
  level_ = LevelData{};
  size_t start = 0;
  while (start <= text_.size()) {
    size_t end = text_.find('\n', start);
    if (end == std::string_view::npos) end = text_.size();
    ++lineNumber_;
    if (!ParseLine(text_.substr(start, end - start))) break;
    start = end + 1;
  }
  // Both checks wait for an empty error_, so a mistake found in a line is not replaced by a
  // follow-up complaint about missing rows.
  if (error_.empty() && !haveTime_) Fail(0, "missing 'time N' line");
  if (error_.empty() && rows_ < kMapSize)
    Fail(0, "expected " + std::to_string(kMapSize) + " rows, found " + std::to_string(rows_));
  error = error_;
  return error_.empty();
}

bool Parser::ParseLine(std::string_view line) {
  // Cutting only the tail leaves the offsets of what remains unchanged, so columns still fit the
  // original line.
  line = line.substr(0, line.find('#'));
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  if (first == line.size()) return true;  // blank or comment only
  if (StartsWithWord(line.substr(first), kNameKeyword)) return ParseName(line, first);
  // Until the time is known, any line other than a name must be the time line; after that a second
  // "time" line is read as a row.
  if (!haveTime_) return ParseTime(line);
  if (rows_ == kMapSize) return Fail(first, "more than " + std::to_string(kMapSize) + " rows");
  return ParseRow(line);
}

// "name" then the name to the end of the line (or to a '#'), blanks at
// both ends dropped. It may stand before or after the time line.
bool Parser::ParseName(std::string_view line, size_t first) {
  if (nameLine_ != 0)
    return Fail(first, "a second name line; the first is line " + std::to_string(nameLine_));
  if (rows_ > 0) return Fail(first, "the name line belongs before the rows");
  size_t start = first + kNameKeyword.size();
  while (start < line.size() && IsBlank(line[start])) ++start;
  size_t end = line.size();
  while (end > start && IsBlank(line[end - 1])) --end;
  if (start == end) return Fail(start, "missing name after 'name'");
  const std::string_view name = line.substr(start, end - start);
  const NameProblem problem = CheckLevelName(name);
  // The problem's offset counts from the name's first byte, so start is added. In name Die "W" the
  // name starts at 5 and the quote is at offset 4, reported as column 10.
  if (!problem.message.empty()) return Fail(start + problem.offset, problem.message);
  level_.info.name = std::string(name);
  nameLine_ = lineNumber_;
  return true;
}

bool Parser::ParseTime(std::string_view line) {
  // Needs no bounds check because ParseLine has already returned for lines holding nothing but
  // blanks.
  size_t pos = 0;
  while (IsBlank(line[pos])) ++pos;
  if (line.substr(pos, kTimeKeyword.size()) != kTimeKeyword ||
      pos + kTimeKeyword.size() == line.size() || !IsBlank(line[pos + kTimeKeyword.size()]))
    return Fail(pos, "expected 'time N' before the rows");
  pos += kTimeKeyword.size();
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  size_t end = pos;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view number = line.substr(pos, end - pos);
  int32_t value = 0;
  // The whole word must be consumed, so "60s" fails, as does a value too large for 32 bits. A
  // minus sign is accepted, so negative limits written by FormatLevelText read back.
  const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (number.empty() || ec != std::errc() || ptr != number.data() + number.size())
    return Fail(pos, "bad time limit '" + std::string(number) + "'");
  while (end < line.size() && IsBlank(line[end])) ++end;
  if (end != line.size()) return Fail(end, "unexpected text after the time limit");
  level_.timeLimit = value;
  haveTime_ = true;
  return true;
}

bool Parser::ParseRow(std::string_view line) {
  const int y = rows_;
  int x = 0;
  // The loop has no step of its own since fields differ in width; each branch moves pos itself.
  for (size_t pos = 0; pos < line.size();) {
    if (IsBlank(line[pos])) {
      ++pos;
      continue;
    }
    // Tested before the field is read, which also keeps x within the map for the cell access
    // below.
    if (x == kMapSize) return Fail(pos, "more than " + std::to_string(kMapSize) + " fields");
    uint8_t terrain = 0, object = 0;
    if (line[pos] == kEscapeOpen) {
      if (!ParseEscape(line, pos, terrain, object)) return false;
    } else if (const FieldSymbol* field = FieldOf(line[pos])) {
      terrain = static_cast<uint8_t>(field->terrain);
      object = static_cast<uint8_t>(field->object);
      ++pos;
    } else {
      for (char arrow : kArrowChars)
        if (line[pos] == arrow) return Fail(pos, "arrows are laid in the game, not in the level");
      return Fail(pos, "unknown field " + Quoted(line[pos]));
    }
    MapCell& cell = level_.map.cell(x, y);
    // Going through int8_t gives the same value the loader's LowByte keeps: code 200 is stored as
    // -56.
    cell.terrain = static_cast<Terrain>(static_cast<int8_t>(terrain));
    cell.object = static_cast<Object>(static_cast<int8_t>(object));
    ++x;
  }
  if (x < kMapSize)
    return Fail(line.size(),
                "row has " + std::to_string(x) + " fields, expected " + std::to_string(kMapSize));
  ++rows_;
  return true;
}

// {terrain,object}, blanks allowed around the numbers; pos moves past '}'.
bool Parser::ParseEscape(std::string_view line, size_t& pos, uint8_t& terrain, uint8_t& object) {
  const size_t open = pos;
  const size_t close = line.find(kEscapeClose, open);
  if (close == std::string_view::npos) return Fail(open, "unterminated '{'");
  ++pos;
  // The line is cut before '}' but keeps its beginning, so no number can run past the brace and
  // pos remains an offset into the full line. For "{1,2}" at 0, close is 4, pos stops at 2 on the
  // comma, then at 4, and leaves as 5.
  if (!ParseCode(line.substr(0, close), pos, terrain)) return false;
  if (pos >= close || line[pos] != ',') return Fail(pos, "expected ',' in {terrain,object}");
  ++pos;
  if (!ParseCode(line.substr(0, close), pos, object)) return false;
  if (pos != close) return Fail(pos, "expected '}' after {terrain,object}");
  pos = close + 1;
  return true;
}

bool Parser::ParseCode(std::string_view line, size_t& pos, uint8_t& code) {
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  const size_t start = pos;
  // Read as an int so that 256 or -1 is seen in full and refused, not wrapped into a byte.
  int value = 0;
  const auto [ptr, ec] = std::from_chars(line.data() + pos, line.data() + line.size(), value);
  if (ec != std::errc() || ptr == line.data() + start || value < 0 || value > 255)
    return Fail(start, "a code in {terrain,object} must be 0..255");
  pos = static_cast<size_t>(ptr - line.data());
  while (pos < line.size() && IsBlank(line[pos])) ++pos;
  code = static_cast<uint8_t>(value);
  return true;
}

// The index into kArrowChars is the distance from kArrowUp, so those characters must stay in the
// order of the arrow codes.
std::string FieldText(const MapCell& cell, bool drawArrows) {
  if (drawArrows && cell.arrow >= kArrowUp && cell.arrow <= kArrowLeft)
    return std::string(1, kArrowChars[CodeByte(cell.arrow) - CodeByte(kArrowUp)]);
  if (const std::optional<char> symbol = SymbolOf(cell.terrain, cell.object))
    return std::string(1, *symbol);
  // Appended piece by piece: GCC 12 reports a false -Wrestrict on a chain of
  // string additions starting from a literal in optimised builds.
  std::string text(1, '{');
  // The unsigned cast undoes the signed storage: -56 is printed as 200, which ParseCode accepts.
  text += std::to_string(static_cast<uint8_t>(cell.terrain));
  text += ',';
  text += std::to_string(static_cast<uint8_t>(cell.object));
  text += '}';
  return text;
}

}  // namespace

bool ParseLevelText(std::string_view text, std::string_view fileName, LevelData& level,
                    std::string& error) {
  // Editors on some systems begin a UTF-8 file with a byte-order mark; it is
  // no part of the level, and columns count from after it.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  // Parsing into a local leaves the caller's level untouched when the text has a mistake.
  LevelData parsed;
  Parser parser(text, fileName, parsed);
  if (!parser.Run(error)) return false;
  level = parsed;
  return true;
}

std::string FormatLevelText(const LevelData& level, bool drawArrows) {
  std::string text;
  if (!level.info.name.empty()) text = std::string(kNameKeyword) + " " + level.info.name + "\n";
  text += std::string(kTimeKeyword) + " " + std::to_string(level.timeLimit) + "\n";
  // The text runs row by row, unlike the level file, which goes column by column, so y is the
  // outer loop here.
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      if (x > 0) text += ' ';
      text += FieldText(level.map.cell(x, y), drawArrows);
    }
    text += '\n';
  }
  return text;
}

}  // namespace kolvane

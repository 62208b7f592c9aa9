#include "ui/shell/translations.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/text/text.h"
#include "ui/core/fill.h"

namespace velqor::ui {

extern const std::string_view TranslationsFile;

namespace {

// Fill takes its values as a list written out in the call, so a key that is searched for has at most this many "%s".
constexpr size_t MaxValues = 4;

// Fill with exactly as many values as the line has.
template <size_t... Value>
std::string fillWith(std::string_view format, const std::vector<std::string>& values, std::index_sequence<Value...>) {
  return core::Fill(format, {std::string_view(values[Value])...});
}

// A key with names in it, such as "Launcher %s skipped", split at its "%s".
struct Pattern {
  std::vector<std::string_view> Pieces;  // one more than there are values; the first and the last may be empty
  size_t Literal = 0;                    // the characters of all pieces
  std::string_view Translation;
};

struct Language {
  TranslationTable Table;
  std::vector<Pattern> Patterns;  // those with the most literal characters first, for the most specific key wins
};

std::vector<std::string_view> splitAtPlaceholders(std::string_view key) {
  std::vector<std::string_view> pieces;
  for (size_t at = key.find("%s"); at != key.npos; at = key.find("%s")) {
    pieces.push_back(key.substr(0, at));
    key.remove_prefix(at + 2);
  }
  pieces.push_back(key);
  return pieces;
}

// Marks a key whose whole text arrives with its values already in it, so that it is searched for.
constexpr std::string_view SearchedMark = "* ";

void addPattern(std::vector<Pattern>& patterns, std::string_view key, std::string_view translation) {
  std::vector<std::string_view> pieces = splitAtPlaceholders(key);
  if (pieces.size() == 1 || pieces.size() > MaxValues + 1) return;
  size_t literal = 0;
  for (const std::string_view piece : pieces) literal += piece.size();
  patterns.push_back({std::move(pieces), literal, translation});
}

// A key that is found by what stands before the first ": " of a text, as "Some failure: details" is.
bool foundByItsStart(std::string_view key) {
  const auto parts = text::Cut(key, ": ");
  return parts && parts->second == "%s" && !parts->first.contains("%s");
}

Language readLanguage(std::string_view language) {
  Language read;
  std::string_view key;
  bool searched = false;
  for (const std::string_view line : text::Split(TranslationsFile, '\n')) {
    if (line.starts_with('#') || text::IsBlank(line)) continue;
    if (!line.starts_with(' ')) {
      key = text::TrimEnd(line);
      searched = key.starts_with(SearchedMark);
      if (searched) key.remove_prefix(SearchedMark.size());
      // English needs no table, but its values are found as in any language, for those who fit them to their room.
      if (language == "en" && (searched || foundByItsStart(key))) addPattern(read.Patterns, key, key);
    } else if (const auto entry = text::Cut(text::Trim(line), ": "); entry && entry->first == language) {
      if (read.Table.emplace(key, entry->second).second && searched) addPattern(read.Patterns, key, entry->second);
    }
  }
  // Of two keys as specific as each other, the same one wins on every run.
  std::ranges::sort(read.Patterns, [](const Pattern& a, const Pattern& b) {
    return a.Literal != b.Literal ? a.Literal > b.Literal : a.Pieces < b.Pieces;
  });
  return read;
}

const Language& languageOf(std::string_view language) {
  static std::map<std::string, Language, std::less<>> languages;
  const auto known = languages.find(language);
  return known != languages.end() ? known->second : languages.emplace(language, readLanguage(language)).first->second;
}

// Each inner piece is taken where it first comes: if the pieces are in the text in order at all, they are found so.
std::optional<std::vector<std::string>> match(const Pattern& pattern, std::string_view text) {
  const std::vector<std::string_view>& pieces = pattern.Pieces;
  if (text.size() < pattern.Literal || !text.starts_with(pieces.front()) || !text.ends_with(pieces.back())) {
    return std::nullopt;
  }
  text = text.substr(pieces.front().size(), text.size() - pieces.front().size() - pieces.back().size());
  std::vector<std::string> values;
  for (size_t piece = 1; piece + 1 < pieces.size(); ++piece) {
    const size_t at = text.find(pieces[piece]);
    if (at == text.npos) return std::nullopt;
    values.emplace_back(text.substr(0, at));
    text.remove_prefix(at + pieces[piece].size());
  }
  values.emplace_back(text);
  return values;
}

TranslatedLine translateLine(const Language& read, std::string_view text) {
  if (const auto whole = read.Table.find(text); whole != read.Table.end()) return {std::string(whole->second), {}};
  if (const auto parts = text::Cut(text, ": ")) {
    const auto format = read.Table.find(std::string(parts->first) + ": %s");
    if (format != read.Table.end()) return {std::string(format->second), {std::string(parts->second)}};
  }
  for (const Pattern& pattern : read.Patterns) {
    if (auto values = match(pattern, text)) return {std::string(pattern.Translation), *std::move(values)};
  }
  return {std::string(text), {}};
}

}  // namespace

const TranslationTable& Translations(std::string_view language) { return languageOf(language).Table; }

std::string TranslatedLine::Filled() const {
  switch (Values.size()) {
    case 0: return Format;
    case 1: return fillWith(Format, Values, std::make_index_sequence<1>());
    case 2: return fillWith(Format, Values, std::make_index_sequence<2>());
    case 3: return fillWith(Format, Values, std::make_index_sequence<3>());
    default: return fillWith(Format, Values, std::make_index_sequence<MaxValues>());
  }
}

TranslatedLine TranslateLine(std::string_view language, std::string_view line) {
  return translateLine(languageOf(language), line);
}

std::string Translate(std::string_view language, std::string_view text) {
  const Language& read = languageOf(language);
  std::vector<std::string> lines;
  for (const std::string_view line : text::Split(text, '\n')) lines.push_back(translateLine(read, line).Filled());
  return text::Join(lines, "\n");
}

}  // namespace velqor::ui

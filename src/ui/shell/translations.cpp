#include "ui/shell/translations.h"

#include <map>

#include "base/text/text.h"
#include "ui/core/fill.h"

namespace velqor::ui {

extern const std::string_view TranslationsFile;

namespace {

TranslationTable readTable(std::string_view language) {
  TranslationTable table;
  std::string_view key;
  for (const std::string_view line : text::Split(TranslationsFile, '\n')) {
    if (line.starts_with('#') || text::IsBlank(line)) continue;
    if (!line.starts_with(' ')) {
      key = text::TrimEnd(line);
    } else if (const auto entry = text::Cut(text::Trim(line), ": "); entry && entry->first == language) {
      table.emplace(key, entry->second);
    }
  }
  return table;
}

}  // namespace

const TranslationTable& Translations(std::string_view language) {
  static std::map<std::string, TranslationTable, std::less<>> tables{{"en", {}}};
  const auto known = tables.find(language);
  return known != tables.end() ? known->second : tables.emplace(language, readTable(language)).first->second;
}

std::string Translate(std::string_view language, std::string_view text) {
  const TranslationTable& table = Translations(language);
  if (const auto whole = table.find(text); whole != table.end()) return std::string(whole->second);
  if (const auto parts = text::Cut(text, ": ")) {
    const auto format = table.find(std::string(parts->first) + ": %s");
    if (format != table.end()) return core::Fill(format->second, {parts->second});
  }
  return std::string(text);
}

}  // namespace velqor::ui

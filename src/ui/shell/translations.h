#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace velqor::ui {

// From English texts to those of one language.
using TranslationTable = std::unordered_map<std::string_view, std::string_view>;

// A language's part of assets/translations.txt, read when it is first asked for. Empty for English, and for a language
// that the file does not have. For the frame thread only.
const TranslationTable& Translations(std::string_view language);

// A text that is no key stays as it is, except that "Some failure: details" is found under "Some failure: %s".
std::string Translate(std::string_view language, std::string_view text);

}  // namespace velqor::ui

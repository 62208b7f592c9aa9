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

// A text is found whole, or as "Some failure: details" under "Some failure: %s", or else under a key with "%s" in other
// places, whose literal text it has around its values: "Launcher 2.1 skipped" under "Launcher %s skipped". Of several
// such keys, the one with the most literal characters wins. A text that no key fits stays as it is.
std::string Translate(std::string_view language, std::string_view text);

}  // namespace velqor::ui

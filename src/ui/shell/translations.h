#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velqor::ui {

// From English texts to those of one language.
using TranslationTable = std::unordered_map<std::string_view, std::string_view>;

// A language's part of assets/translations.txt, read when it is first asked for. Empty for English, and for a language
// that the file does not have. For the frame thread only.
const TranslationTable& Translations(std::string_view language);

// A text is found whole, or as "Some failure: details" under "Some failure: %s". A whole text that arrives with its
// names already in it is also found under a key that the file marks as searched, whose literal text it has around its
// values: "The launcher stopped while writing a.ini; it is as it was." under "The launcher stopped while writing %s; it
// is as it was.". Of several such keys, the one with the most literal characters wins. Other keys with "%s", which the
// interface fills itself, are found only as they stand: "Launch %s" never takes "Launch Control enabled.". A text of
// several lines is translated line by line, and a line that no key fits stays as it is.
std::string Translate(std::string_view language, std::string_view text);

// One line as Translate gives it, with the values that a searched key found in it kept apart, so that a caller can fit
// them to the room it has before it puts them in. Filled() gives the line that Translate gives.
struct TranslatedLine {
  std::string Format;
  std::vector<std::string> Values;

  std::string Filled() const;
};
TranslatedLine TranslateLine(std::string_view language, std::string_view line);

}  // namespace velqor::ui

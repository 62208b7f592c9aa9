#include "base/text/text.h"

#include <algorithm>
#include <charconv>

#include "base/text/utf8.h"

namespace velqor::text {

bool IsSpace(char32_t code) {
  if (code < 0x80) return code == ' ' || (code >= '\t' && code <= '\r');
  return (code >= 0x2000 && code <= 0x200A) ||
         std::u32string_view(U"\x85\xA0\u1680\u2028\u2029\u202F\u205F\u3000").contains(code);
}

std::string_view TrimStart(std::string_view text) {
  for (Character first; first = FirstCharacter(text), IsSpace(first.Code);) text.remove_prefix(first.Size);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  for (Character last; last = LastCharacter(text), IsSpace(last.Code);) text.remove_suffix(last.Size);
  return text;
}

std::string_view Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::string_view Trim(std::string_view text, std::string_view characters) {
  const size_t first = text.find_first_not_of(characters);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string_view TrimPrefix(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix) ? text.substr(prefix.size()) : text;
}

std::string_view TrimSuffix(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix) ? text.substr(0, text.size() - suffix.size()) : text;
}

std::string_view CauseBefore(std::string_view cause, std::string_view rest) {
  static constexpr std::string_view FullStops[] = {".", "\u3002"};
  const auto startsWithStop = [rest](std::string_view stop) { return rest.starts_with(stop); };
  if (!std::ranges::any_of(FullStops, startsWithStop)) return cause;
  for (const std::string_view stop : FullStops) {
    if (cause.ends_with(stop)) return cause.substr(0, cause.size() - stop.size());
  }
  return cause;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    pieces.push_back(text.substr(0, end));
  }
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> words;
  while (!(text = TrimStart(text)).empty()) {
    std::string_view rest = text;
    while (!rest.empty() && !IsSpace(FirstCharacter(rest).Code)) TakeCharacter(rest);
    words.push_back(text.substr(0, text.size() - rest.size()));
    text = rest;
  }
  return words;
}

std::optional<std::pair<std::string_view, std::string_view>> Cut(std::string_view text, std::string_view separator) {
  const size_t at = text.find(separator);
  if (at == text.npos) return std::nullopt;
  return std::pair{text.substr(0, at), text.substr(at + separator.size())};
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  while (const auto halves = Cut(text, from)) {
    replaced.append(halves->first).append(to);
    text = halves->second;
  }
  replaced.append(text);
  return replaced;
}

std::optional<uint64_t> ParseUnsigned(std::string_view text) {
  uint64_t number = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, number);
  if (problem != std::errc{} || stop != end) return std::nullopt;
  return number;
}

}  // namespace velqor::text

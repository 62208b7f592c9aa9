#include "base/json/writer.h"

#include <fmt/core.h>

#include "base/text/utf8.h"

namespace velqor::json {
namespace {

constexpr size_t IndentWidth = 2;

// Besides what JSON demands: whatever could end a script or a line when the text is pasted into a page.
bool needsEscape(char32_t code) {
  return code < 0x20 || code == '"' || code == '\\' || code == '<' || code == '>' || code == '&' || code == U'\u2028' ||
         code == U'\u2029';
}

std::string escape(char32_t code) {
  constexpr std::u32string_view Special = U"\b\f\n\r\t\"\\";
  constexpr std::string_view Letters = "bfnrt\"\\";
  if (const size_t at = Special.find(code); at != Special.npos) return {'\\', Letters[at]};
  return fmt::format("\\u{:04x}", static_cast<uint32_t>(code));
}

void appendQuoted(std::string& out, std::string_view value) {
  out += '"';
  while (!value.empty()) {
    const text::Character character = text::FirstCharacter(value);
    if (character.Valid() && !needsEscape(character.Code)) {
      text::AppendCharacter(out, character.Code);
    } else {
      out += escape(character.Code);
    }
    value.remove_prefix(character.Size);
  }
  out += '"';
}

}  // namespace

void Writer::Name(std::string_view name) {
  Text(name);
  out_ += layout_ == Layout::Indented ? ": " : ":";
  position_ = Position::AfterName;
}

void Writer::Integer(int64_t value) { literal(fmt::format("{}", value)); }

void Writer::Text(std::string_view value) {
  beginValue();
  appendQuoted(out_, value);
}

void Writer::open(char bracket) {
  literal({&bracket, 1});
  ++depth_;
  position_ = Position::AfterOpen;
}

void Writer::close(char bracket) {
  --depth_;
  if (position_ != Position::AfterOpen) breakLine();
  out_ += bracket;
  position_ = Position::AfterValue;
}

void Writer::literal(std::string_view token) {
  beginValue();
  out_ += token;
}

void Writer::beginValue() {
  if (position_ == Position::AfterValue) out_ += ',';
  if (position_ != Position::AfterName) breakLine();
  position_ = Position::AfterValue;
}

void Writer::breakLine() {
  if (layout_ == Layout::Indented) out_.append("\n").append(IndentWidth * depth_, ' ');
}

}  // namespace velqor::json

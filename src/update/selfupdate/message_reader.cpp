/*
 * Cuts a byte stream into JSON values by tracking quotes and bracket depth, reading more only
 * while no complete value is buffered.
 */
#include "update/selfupdate/message_reader.h"

#include <algorithm>
#include <optional>

namespace velqor::selfupdate {
namespace {

constexpr std::string_view WhiteSpace = " \t\r\n";
constexpr size_t PieceSize = 4 * io::KiB;

// Where the first value ends, if it is all there. Whether it is well-formed is for the parser to say.
std::optional<size_t> endOfValue(std::string_view text) {
  int depth = 0;
  bool quoted = false;
  for (size_t i = text.find_first_not_of(WhiteSpace); i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') quoted = !quoted;
    if (quoted) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\') ++i;
      continue;
    }
    const bool closes = c == '}' || c == ']';
    if (c == '{' || c == '[') ++depth;
    if (closes) --depth;
    // {"a":[1]} ends at its last brace, where depth falls to 0. A bare number has no closing
    // character, so it needs the white space after it.
    if (depth <= 0 && (closes || c == '"' || WhiteSpace.contains(c))) return i + 1;
  }
  return std::nullopt;
}

}  // namespace

Result<json::Value> MessageReader::Next() {
  for (;;) {
    const std::string_view pending = std::string_view(received_).substr(consumed_);
    if (const auto end = endOfValue(pending)) {
      consumed_ += *end;
      return json::Parse(pending.substr(0, *end));
    }

    char piece[PieceSize];
    // The limit covers everything received so far, consumed or not; once it is used up, the result
    // is the same as at the end of the stream.
    const size_t room = std::min(PieceSize, MaxExchangeSize - received_.size());
    const size_t count = room == 0 ? 0 : TRY(stream_.Read({piece, room}));
    if (count == 0) return io::ErrUnexpectedEnd;
    received_.append(piece, count);
  }
}

}  // namespace velqor::selfupdate

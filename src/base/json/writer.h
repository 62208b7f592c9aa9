#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velqor::json {

enum class Layout {
  Compact,   // no white space at all
  Indented,  // two blanks a level; no final line break
};

// Writes one document from front to back. Texts have "<", ">" and "&" escaped, and invalid UTF-8 replaced.
class Writer {
 public:
  explicit Writer(Layout layout) : layout_(layout) {}

  void BeginObject() { open('{'); }
  void EndObject() { close('}'); }
  void BeginArray() { open('['); }
  void EndArray() { close(']'); }

  // Names the next value of an object.
  void Name(std::string_view name);

  void Null() { literal("null"); }
  void Bool(bool value) { literal(value ? "true" : "false"); }
  void Integer(int64_t value);
  void Text(std::string_view value);

  std::string Finish() && { return std::move(out_); }

 private:
  enum class Position { AfterName, AfterOpen, AfterValue };

  void open(char bracket);
  void close(char bracket);
  void literal(std::string_view token);
  void beginValue();
  void breakLine();

  Layout layout_;
  std::string out_;
  size_t depth_ = 0;
  Position position_ = Position::AfterName;
};

}  // namespace velqor::json

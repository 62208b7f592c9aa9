#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/errors/result.h"

namespace velqor::json {

struct Member;

// Any JSON value. Objects keep their members in the order written, repeated names included.
class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::vector<Member>;
  using Variant = std::variant<std::monostate, bool, int64_t, double, std::string, Array, Object>;

  Value();
  explicit Value(Variant value);

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

  // The content when it has that type (one of Variant's), else null. A number is an int64_t when it was written as a
  // whole number that fits, and a double otherwise.
  template <class T>
  const T* If() const {
    return std::get_if<T>(&value_);
  }

  // Any number, in whichever form it was written.
  std::optional<double> Number() const;

  // The text; empty for any other type.
  std::string_view Text() const;

  // The last member of exactly that name; null when there is none, or this is no object.
  const Value* Find(std::string_view name) const;

  // Like Find, with a JSON null standing in for a missing member.
  const Value& operator[](std::string_view name) const;

  // "string", "number", "object" and so on, for error texts.
  std::string_view TypeName() const;

 private:
  Variant value_;
};

struct Member {
  std::string Name;
  Value Content;
};

// Only here is a Member complete.
inline Value::Value() = default;
inline Value::Value(Variant value) : value_(std::move(value)) {}

// Deeper documents are refused, which bounds the recursion of everything that walks a Value.
inline constexpr size_t MaxDepth = 256;

// So are those with more values. Two bytes of a document make a value, and a record read from it can take hundreds.
inline constexpr size_t MaxValues = 1'000'000;

// Reads one whole document.
Result<Value> Parse(std::string_view document);

}  // namespace velqor::json

#include "base/json/value.h"

#include <algorithm>
#include <array>

namespace velqor::json {

std::optional<double> Value::Number() const {
  if (const auto* whole = If<int64_t>()) return static_cast<double>(*whole);
  if (const auto* real = If<double>()) return *real;
  return std::nullopt;
}

std::string_view Value::Text() const {
  const auto* text = If<std::string>();
  return text ? *text : std::string_view();
}

const Value* Value::Find(std::string_view name) const {
  const auto* object = If<Object>();
  if (!object) return nullptr;
  const auto member = std::ranges::find(object->rbegin(), object->rend(), name, &Member::Name);
  return member == object->rend() ? nullptr : &member->Content;
}

const Value& Value::operator[](std::string_view name) const {
  static const Value null;
  const Value* content = Find(name);
  return content ? *content : null;
}

std::string_view Value::TypeName() const {
  constexpr std::array Names{"null", "boolean", "number", "number", "string", "array", "object"};
  return Names[value_.index()];
}

}  // namespace velqor::json

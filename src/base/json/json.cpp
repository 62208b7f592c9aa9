#include "base/json/json.h"

#include <algorithm>
#include <utility>

#include "base/text/text.h"

namespace velqor::json::detail {
namespace {

template <class T>
Status readExactly(const Value& value, T& target, std::string_view expected) {
  const T* content = value.If<T>();
  if (!content) return WrongType(value, expected);
  target = *content;
  return {};
}

}  // namespace

Error WrongType(const Value& value, std::string_view expected) {
  return Errorf("expected {}, found {}", expected, value.TypeName());
}

const Value* FindFolded(const Value::Object& object, std::string_view name) {
  const auto matches = [&](const Member& member) {
    return member.Name.size() == name.size() && (member.Name == name || text::EqualFold(member.Name, name));
  };
  const auto member = std::find_if(object.rbegin(), object.rend(), matches);
  return member == object.rend() ? nullptr : &member->Content;
}

Status Read(const Value& value, bool& target) { return readExactly(value, target, "boolean"); }

Status Read(const Value& value, int64_t& target) { return readExactly(value, target, "integer"); }

Status Read(const Value& value, std::string& target) { return readExactly(value, target, "string"); }

Status Read(const Value& value, int32_t& target) {
  int64_t wide = 0;
  TRY(Read(value, wide));
  if (!std::in_range<int32_t>(wide)) return Errorf("number {} is out of range", wide);
  target = static_cast<int32_t>(wide);
  return {};
}

Status Read(const Value& value, calendar::Time& target) {
  std::string stamp;
  TRY(Read(value, stamp));
  target = TRY(calendar::ParseRFC3339(stamp));
  return {};
}

}  // namespace velqor::json::detail

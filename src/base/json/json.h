#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/calendar/calendar.h"
#include "base/json/value.h"
#include "base/json/writer.h"

// Reads and writes records. A record lists its members once, for both directions, in a function of its own namespace:
//
//   constexpr auto JSONMembers(json::For<FileRecord>) {
//     return std::tuple{json::Always("path", &FileRecord::Path), json::OmitEmpty("size", &FileRecord::Size)};
//   }
//
// Reading goes on top of what the target holds: null and missing members change nothing and unknown ones are ignored.
// Names match without regard to case, and the last of repeated members counts. A value of the wrong type is an error.
// A record that needs more than that has a method `Status UnmarshalJSON(const json::Value&)`.
namespace velqor::json {

template <class Record>
struct For {};

// What is written for an empty text, list or map, a zero, false, or an absent optional.
enum class WhenEmpty { Write, Omit, Null };

template <class Record, class T>
struct Field {
  std::string_view Name;
  T Record::* Pointer;
  WhenEmpty Rule;
};

template <class Record, class T>
constexpr Field<Record, T> Always(std::string_view name, T Record::* pointer) {
  return {name, pointer, WhenEmpty::Write};
}
template <class Record, class T>
constexpr Field<Record, T> OmitEmpty(std::string_view name, T Record::* pointer) {
  return {name, pointer, WhenEmpty::Omit};
}
template <class Record, class T>
constexpr Field<Record, T> NullWhenEmpty(std::string_view name, T Record::* pointer) {
  return {name, pointer, WhenEmpty::Null};
}

template <class T>
Status Decode(const Value& value, T& target);
template <class T>
void Encode(Writer& writer, const T& source);

namespace detail {

Error WrongType(const Value& value, std::string_view expected);
const Value* FindFolded(const Value::Object& object, std::string_view name);

Status Read(const Value& value, bool& target);
Status Read(const Value& value, int32_t& target);
Status Read(const Value& value, int64_t& target);
Status Read(const Value& value, std::string& target);
Status Read(const Value& value, calendar::Time& target);

template <class T>
Status Read(const Value& value, std::optional<T>& target) {
  return Decode(value, target ? *target : target.emplace());
}

template <class T>
Status Read(const Value& value, std::vector<T>& target) {
  const auto* array = value.If<Value::Array>();
  if (!array) return WrongType(value, "array");
  target.resize(array->size());
  for (size_t i = 0; i < array->size(); ++i) TRY(Decode((*array)[i], target[i]));
  return {};
}

template <class T, class Less>
Status Read(const Value& value, std::map<std::string, T, Less>& target) {
  const auto* object = value.If<Value::Object>();
  if (!object) return WrongType(value, "object");
  for (const auto& [name, content] : *object) TRY(Decode(content, target[name] = T{}), "{}", name);
  return {};
}

template <class T>
Status ReadMember(const Value::Object& object, std::string_view name, T& target) {
  if (const Value* content = FindFolded(object, name)) TRY(Decode(*content, target), "{}", name);
  return {};
}

inline void Write(Writer& writer, bool source) { writer.Bool(source); }
inline void Write(Writer& writer, int32_t source) { writer.Integer(source); }
inline void Write(Writer& writer, int64_t source) { writer.Integer(source); }
inline void Write(Writer& writer, const std::string& source) { writer.Text(source); }
inline void Write(Writer& writer, const calendar::Time& source) { writer.Text(calendar::FormatRFC3339(source)); }

template <class T>
void Write(Writer& writer, const std::optional<T>& source) {
  source ? Encode(writer, *source) : writer.Null();
}

template <class T>
void Write(Writer& writer, const std::vector<T>& source) {
  writer.BeginArray();
  for (const T& element : source) Encode(writer, element);
  writer.EndArray();
}

template <class T, class Less>
void Write(Writer& writer, const std::map<std::string, T, Less>& source) {
  writer.BeginObject();
  for (const auto& [name, content] : source) {
    writer.Name(name);
    Encode(writer, content);
  }
  writer.EndObject();
}

template <class T>
bool IsEmpty(const T& source) {
  if constexpr (requires { source.empty(); }) {
    return source.empty();
  } else if constexpr (requires { !source; }) {
    return !source;
  } else {
    return false;
  }
}

template <class T>
void WriteMember(Writer& writer, std::string_view name, const T& source, WhenEmpty rule) {
  if (rule == WhenEmpty::Omit && IsEmpty(source)) return;
  writer.Name(name);
  rule == WhenEmpty::Null&& IsEmpty(source) ? writer.Null() : Encode(writer, source);
}

template <class T>
concept Record = requires { JSONMembers(For<T>{}); };

}  // namespace detail

// Reads a record by its JSONMembers alone, for an UnmarshalJSON that handles the unusual forms itself.
template <class T>
Status DecodeMembers(const Value& value, T& target) {
  const auto* object = value.If<Value::Object>();
  if (!object) return detail::WrongType(value, "object");
  Status status;
  const auto read = [&](const auto& field) {
    status = detail::ReadMember(*object, field.Name, target.*field.Pointer);
    return status.has_value();
  };
  std::apply([&](const auto&... fields) { (read(fields) && ...); }, JSONMembers(For<T>{}));
  return status;
}

template <class T>
Status Decode(const Value& value, T& target) {
  if (value.IsNull()) return {};
  if constexpr (requires { target.UnmarshalJSON(value); }) {
    return target.UnmarshalJSON(value);
  } else if constexpr (detail::Record<T>) {
    return DecodeMembers(value, target);
  } else {
    return detail::Read(value, target);
  }
}

template <class T>
void Encode(Writer& writer, const T& source) {
  if constexpr (detail::Record<T>) {
    const auto write = [&](const auto& field) {
      detail::WriteMember(writer, field.Name, source.*field.Pointer, field.Rule);
    };
    writer.BeginObject();
    std::apply([&](const auto&... fields) { (write(fields), ...); }, JSONMembers(For<T>{}));
    writer.EndObject();
  } else {
    detail::Write(writer, source);
  }
}

// Reads a document on top of `defaults`.
template <class T>
Result<T> Unmarshal(std::string_view document, T defaults = {}) {
  TRY(Decode(TRY(Parse(document)), defaults));
  return defaults;
}

template <class T>
std::string Marshal(const T& source, Layout layout = Layout::Compact) {
  Writer writer(layout);
  Encode(writer, source);
  return std::move(writer).Finish();
}

}  // namespace velqor::json

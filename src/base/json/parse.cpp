#include <nlohmann/json.hpp>

#include "base/json/value.h"

namespace velqor::json {
namespace {

// Receives the library's parsing events and builds a Value from them. Answering false stops the parser.
class Builder {
 public:
  bool null() { return add({}); }
  bool boolean(bool value) { return add(value); }
  bool number_integer(int64_t value) { return add(value); }
  bool number_unsigned(uint64_t value) {
    return value <= INT64_MAX ? add(static_cast<int64_t>(value)) : add(static_cast<double>(value));
  }
  bool number_float(double value, const std::string&) { return add(value); }
  bool string(const std::string& value) { return add(value); }
  bool binary(const nlohmann::json::binary_t&) { return false; }

  bool start_array(size_t) { return open(Value::Array()); }
  bool start_object(size_t) { return open(Value::Object()); }
  bool end_array() { return close(); }
  bool end_object() { return close(); }

  bool key(const std::string& name) {
    std::get<Value::Object>(open_.back()).push_back({name, {}});
    return true;
  }

  bool parse_error(size_t position, const std::string&, const nlohmann::json::exception&) {
    problem_ = fmt::format("invalid JSON at byte {}", position);
    return false;
  }

  Result<Value> Finish() && {
    if (!problem_.empty()) return Error(problem_);
    return std::move(root_);
  }

 private:
  bool add(Value::Variant content) {
    if (++values_ > MaxValues) {
      problem_ = "JSON has too many values";
      return false;
    }
    if (open_.empty()) {
      root_ = Value(std::move(content));
    } else if (auto* array = std::get_if<Value::Array>(&open_.back())) {
      array->emplace_back(std::move(content));
    } else {
      std::get<Value::Object>(open_.back()).back().Content = Value(std::move(content));
    }
    return true;
  }

  bool open(Value::Variant container) {
    open_.push_back(std::move(container));
    if (open_.size() > MaxDepth) problem_ = "JSON is nested too deeply";
    return problem_.empty();
  }

  bool close() {
    Value::Variant container = std::move(open_.back());
    open_.pop_back();
    return add(std::move(container));
  }

  std::vector<Value::Variant> open_;
  Value root_;
  size_t values_ = 0;
  std::string problem_;
};

}  // namespace

Result<Value> Parse(std::string_view document) {
  // The library would take a NUL for the end of the document and overlook what follows.
  if (const size_t nul = document.find('\0'); nul != document.npos) return Errorf("invalid JSON at byte {}", nul + 1);

  Builder builder;
  nlohmann::json::sax_parse(document, &builder);
  return std::move(builder).Finish();
}

}  // namespace velqor::json

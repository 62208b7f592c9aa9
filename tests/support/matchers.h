#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <source_location>
#include <stdexcept>

#include "base/errors/result.h"

namespace velqor {

inline void PrintTo(const Error& error, std::ostream* out) { *out << "error \"" << error.Text() << '"'; }

template <class T>
void PrintTo(const Result<T>& result, std::ostream* out) {
  if (!result.has_value()) return PrintTo(result.error(), out);
  *out << "success";
  if constexpr (!std::is_void_v<T>) *out << ' ' << testing::PrintToString(*result);
}

}  // namespace velqor

// For results: EXPECT_THAT(Parse("x"), FailsWith("invalid version")). Texts and values may be matchers themselves.
namespace velqor::support {

MATCHER(Succeeds, "") { return arg.has_value(); }

MATCHER_P(Gives, value, "") { return arg.has_value() && testing::ExplainMatchResult(value, *arg, result_listener); }

MATCHER_P(FailsWith, text, "") {
  return !arg.has_value() && testing::ExplainMatchResult(text, arg.error().Text(), result_listener);
}

inline auto FailsAs(const NamedError& name) {
  return testing::Truly([&name](const auto& result) { return result.Is(name); });
}

// The value of a result that a test cannot go on without.
template <class T>
T Must(Result<T> result, std::source_location where = std::source_location::current()) {
  if (!result.has_value()) {
    throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(), result.error()));
  }
  return *std::move(result);
}

}  // namespace velqor::support

#pragma once

#include <expected>
#include <utility>

#include "base/errors/error.h"

namespace velqor {

// A value, or the reason why there is none. Return either as it is; read it as a std::expected.
template <class T>
class [[nodiscard]] Result : public std::expected<T, Error> {
 public:
  using std::expected<T, Error>::expected;
  Result(Error error) : std::expected<T, Error>(std::unexpect, std::move(error)) {}
  Result(const NamedError& name) : Result(Error(name)) {}

  // Whether this is a failure that tests as `name`.
  bool Is(const NamedError& name) const { return !this->has_value() && this->error().Is(name); }
};

// Success (`return {};`) or an error.
using Status = Result<void>;

// Success, or the failures among `outcomes` joined: for steps that must all run, whatever becomes of the others.
inline Status JoinFailures(std::initializer_list<Status> outcomes) {
  Status joined;
  for (const Status& outcome : outcomes) {
    if (!outcome) joined = joined ? outcome.error() : Join({joined.error(), outcome.error()});
  }
  return joined;
}

// Drops a result on purpose, where a failure changes nothing that the caller could do.
template <class T>
void Ignore(const Result<T>&) {}

}  // namespace velqor

// Gives the value of a Result, or returns its error from the enclosing function. A format and its arguments may
// follow; they are evaluated only on failure and go in front of the error's text:
//
//   const auto size = TRY(measure(file));
//   TRY(MoveFile(target, staged), "install {}", name);
#define TRY(expression, ...)                                                                \
  ({                                                                                        \
    auto tryResult = (expression);                                                          \
    if (!tryResult.has_value()) [[unlikely]]                                                \
      return std::move(tryResult).error() __VA_OPT__(.Wrapped(::fmt::format(__VA_ARGS__))); \
    *std::move(tryResult);                                                                  \
  })

#pragma once

#include <fmt/format.h>

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace velqor {

// A failure that callers recognise with Error::Is. Its address is its identity, so declare it `inline constexpr`.
class NamedError {
 public:
  explicit constexpr NamedError(std::string_view text) : text_(text) {}
  NamedError(const NamedError&) = delete;
  NamedError& operator=(const NamedError&) = delete;

  constexpr std::string_view Text() const { return text_; }

 private:
  std::string_view text_;
};

// A short lower-case English message, and the named errors that led to it. Immutable and cheap to copy.
class [[nodiscard]] Error {
 public:
  explicit Error(std::string text);
  Error(const NamedError& name);

  const std::string& Text() const;

  // Whether `name` is this error or one of its causes, through any number of wrappings and joins.
  bool Is(const NamedError& name) const;

  // The same text, also testable as `name`.
  Error Marked(const NamedError& name) const;

  // The same text, also testable as everything that `cause` is.
  Error CausedBy(const Error& cause) const;

  // "context: text", testable as before.
  Error Wrapped(std::string_view context) const;

  // The same, about that file: one that could not be put back, say, for the player to be told of by name. A cause's
  // file carries over to whatever it causes, unless that has a file of its own.
  Error Concerning(std::string file) const;
  const std::string& File() const;

 private:
  struct State;
  explicit Error(State state);

  std::shared_ptr<const State> state_;
};

// One error with the texts of all, a line each, that is testable as each of them. `errors` must not be empty.
Error Join(std::span<const Error> errors);
inline Error Join(std::initializer_list<Error> errors) { return Join(std::span(errors)); }

// Formats an error. Every Error or NamedError among the arguments stays testable; pass its Text() to drop that.
//
//   Errorf("{}: {} is a directory", ErrPatchFilenameConflict, name)
template <class... Args>
Error Errorf(fmt::format_string<const Args&...> format, const Args&... args) {
  Error error(fmt::format(format, args...));
  [[maybe_unused]] const auto keepCause = [&]<class Arg>(const Arg& arg) {
    if constexpr (std::is_same_v<Arg, Error> || std::is_same_v<Arg, NamedError>) error = error.CausedBy(arg);
  };
  (keepCause(args), ...);
  return error;
}

// Lets {fmt} print errors as their text.
inline std::string_view format_as(const Error& error) { return error.Text(); }
inline std::string_view format_as(const NamedError& name) { return name.Text(); }

}  // namespace velqor

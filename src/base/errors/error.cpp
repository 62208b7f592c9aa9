#include "base/errors/error.h"

#include <algorithm>
#include <vector>

namespace velqor {

struct Error::State {
  std::string Text;
  std::vector<const NamedError*> Names;
  std::string File = {};
};

Error::Error(State state) : state_(std::make_shared<const State>(std::move(state))) {}

Error::Error(std::string text) : Error(State{std::move(text), {}}) {}

Error::Error(const NamedError& name) : Error(State{std::string(name.Text()), {&name}}) {}

const std::string& Error::Text() const { return state_->Text; }

bool Error::Is(const NamedError& name) const { return std::ranges::count(state_->Names, &name) > 0; }

Error Error::Marked(const NamedError& name) const { return CausedBy(name); }

Error Error::CausedBy(const Error& cause) const {
  State state = *state_;
  for (const NamedError* name : cause.state_->Names) {
    if (!Is(*name)) state.Names.push_back(name);
  }
  if (state.File.empty()) state.File = cause.state_->File;
  return Error(std::move(state));
}

Error Error::Wrapped(std::string_view context) const { return Errorf("{}: {}", context, *this); }

Error Error::Concerning(std::string file) const {
  State state = *state_;
  state.File = std::move(file);
  return Error(std::move(state));
}

const std::string& Error::File() const { return state_->File; }

Error Join(std::span<const Error> errors) {
  Error joined = errors.front();
  for (const Error& next : errors.subspan(1)) joined = Errorf("{}\n{}", joined, next);
  return joined;
}

}  // namespace velqor

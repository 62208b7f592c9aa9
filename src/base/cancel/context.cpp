#include "base/cancel/context.h"

#include <algorithm>

namespace velqor::cancel {

Context Context::WithTimeout(Clock::duration timeout) const {
  Context child = *this;
  child.deadline_ = std::min(deadline_, Clock::now() + timeout);
  return child;
}

bool Context::Done() const { return token_.stop_requested() || Clock::now() >= deadline_; }

Status Context::Check() const {
  if (!Done()) return {};
  return token_.stop_requested() ? ErrCanceled : ErrDeadlineExceeded;
}

Status Context::Wait(std::condition_variable_any& changed, std::unique_lock<std::mutex>& lock,
                     const std::function<bool()>& ready) const {
  // In slices, because the system's timed wait cannot hold "never".
  constexpr auto LongestSlice = std::chrono::hours(1);
  while (!changed.wait_until(lock, token_, std::min(deadline_, Clock::now() + LongestSlice), ready)) TRY(Check());
  return {};
}

Status Context::Sleep(Clock::duration duration) const {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any never;
  Ignore(WithTimeout(duration).Wait(never, lock, [] { return false; }));
  return Check();
}

Source::Source(const Context& parent) : context_(parent), parentLink_(parent.token_, [this] { Cancel(); }) {
  context_.token_ = stop_.get_token();
}

}  // namespace velqor::cancel

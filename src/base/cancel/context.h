#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "base/errors/result.h"

namespace velqor::cancel {

inline constexpr NamedError ErrCanceled{"context canceled"};
inline constexpr NamedError ErrDeadlineExceeded{"context deadline exceeded"};

// Tells slow work when to give up: once its Source is cancelled or its deadline has passed. A default Context never
// ends. It is cheap to copy, and safe to use from any thread.
class Context {
 public:
  using Clock = std::chrono::steady_clock;

  // A context that ends with this one, or after `timeout` at the latest.
  Context WithTimeout(Clock::duration timeout) const;

  bool Done() const;

  // Success while the context lasts; then ErrCanceled or ErrDeadlineExceeded.
  Status Check() const;

  // Waits on `changed` until `ready` holds, or fails as Check does as soon as the context ends. `ready` must be
  // quick, and must not cancel anything.
  Status Wait(std::condition_variable_any& changed, std::unique_lock<std::mutex>& lock,
              const std::function<bool()>& ready) const;

  // Sleeps for `duration`, or fails as Check does as soon as the context ends.
  Status Sleep(Clock::duration duration) const;

 private:
  friend class Source;

  struct Flag;

  bool cancelled() const;

  std::shared_ptr<Flag> flag_;
  Clock::time_point deadline_ = Clock::time_point::max();
};

// The cancelling end of a Context. That context also ends with its parent, and when the Source is destroyed.
class Source {
 public:
  explicit Source(const Context& parent = {});
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() { Cancel(); }

  const Context& Get() const { return context_; }
  void Cancel();

 private:
  Context context_;
};

}  // namespace velqor::cancel

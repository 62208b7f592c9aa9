#include "base/cancel/context.h"

#include <algorithm>
#include <atomic>
#include <list>

#include "base/errors/defer.h"

// This does without std::stop_token: in MinGW, the destructor of a stop_callback now and then never wakes up.
namespace velqor::cancel {
namespace {

// Every wait that is going on. Cancelling is rare and waits are few, so it wakes them all to look for themselves.
struct Waits {
  std::mutex Mutex;
  std::list<std::condition_variable_any*> Conditions;
};

// Never destroyed, as an abandoned worker may still be waiting when the process ends.
Waits& allWaits() {
  static Waits& waits = *new Waits;
  return waits;
}

// A wait gives up the caller's lock and that of the list in one step, so it misses neither kind of wake-up.
struct BothLocks {
  std::unique_lock<std::mutex>& Callers;
  std::unique_lock<std::mutex>& Lists;

  void lock() {
    Callers.lock();
    Lists.lock();
  }
  void unlock() {
    Lists.unlock();
    Callers.unlock();
  }
};

}  // namespace

struct Context::Flag {
  std::shared_ptr<const Flag> Parent;
  std::atomic<bool> Raised = false;
};

Context Context::WithTimeout(Clock::duration timeout) const {
  Context child = *this;
  child.deadline_ = std::min(deadline_, Clock::now() + timeout);
  return child;
}

bool Context::cancelled() const {
  for (const Flag* flag = flag_.get(); flag; flag = flag->Parent.get()) {
    if (flag->Raised) return true;
  }
  return false;
}

bool Context::Done() const { return cancelled() || Clock::now() >= deadline_; }

Status Context::Check() const {
  if (!Done()) return {};
  return cancelled() ? ErrCanceled : ErrDeadlineExceeded;
}

Status Context::Wait(std::condition_variable_any& changed, std::unique_lock<std::mutex>& lock,
                     const std::function<bool()>& ready) const {
  Waits& waits = allWaits();
  std::unique_lock listLock(waits.Mutex);
  const auto entry = waits.Conditions.insert(waits.Conditions.end(), &changed);
  const Defer leave([&] { waits.Conditions.erase(entry); });

  // In slices, because the system's timed wait cannot hold "never".
  constexpr auto LongestSlice = std::chrono::hours(1);
  BothLocks both{lock, listLock};
  while (!ready()) {
    TRY(Check());
    changed.wait_until(both, std::min(deadline_, Clock::now() + LongestSlice));
  }
  return {};
}

Status Context::Sleep(Clock::duration duration) const {
  std::mutex mutex;
  std::unique_lock lock(mutex);
  std::condition_variable_any never;
  Ignore(WithTimeout(duration).Wait(never, lock, [] { return false; }));
  return Check();
}

Source::Source(const Context& parent) : context_(parent) {
  context_.flag_ = std::make_shared<Context::Flag>(parent.flag_);
}

void Source::Cancel() {
  if (context_.flag_->Raised.exchange(true)) return;
  Waits& waits = allWaits();
  const std::scoped_lock lock(waits.Mutex);
  for (std::condition_variable_any* condition : waits.Conditions) condition->notify_all();
}

}  // namespace velqor::cancel

#pragma once

#include <chrono>
#include <string_view>

#include "base/errors/result.h"
#include "platform/process/process.h"
#include "platform/security/descriptor.h"
#include "platform/win/handle.h"

namespace velqor::security {

// A named flag that processes share. It starts clear and, once set, stays set. Its name is taken for as long as any
// process has it open.
class Event {
 public:
  enum class Wakeup { Set, ProcessEnded, TimedOut };

  // Fails with io::ErrExist when the name is taken.
  static Result<Event> CreateNew(std::string_view name, const Descriptor& descriptor);

  // An existing event, only to be waited for.
  static Result<Event> Open(std::string_view name);

  Status Set() const;
  Result<bool> IsSet() const;

  // Waits until the event is set or `process` has ended. When both have happened, the event counts.
  Result<Wakeup> Wait(const process::Process& process, std::chrono::milliseconds timeout) const;

 private:
  explicit Event(win::Handle handle) : handle_(std::move(handle)) {}

  win::Handle handle_;
};

}  // namespace velqor::security

#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/win/handle.h"

namespace velqor::locks {

// A name that one holder at a time has on this machine, whatever its user or session. It is a kernel object and no
// file, so it leaves nothing on a disk, and it goes with the holder's handle, also when the holder dies.
class MachineClaim {
 public:
  // Fails as io::ErrInUse while another handle has it, in this process or another. Taking it and looking are one
  // step. The name may not hold a backslash.
  static Result<MachineClaim> Take(std::string_view name);

 private:
  explicit MachineClaim(win::Handle handle) : handle_(std::move(handle)) {}

  win::Handle handle_;
};

}  // namespace velqor::locks

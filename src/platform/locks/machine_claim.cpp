#include "platform/locks/machine_claim.h"

#include <windows.h>

#include "base/io/io.h"
#include "platform/win/win.h"

namespace velqor::locks {

// Whoever opens an object that another user made is refused: that, too, is an object which somebody holds.
Result<MachineClaim> MachineClaim::Take(std::string_view name) {
  const std::wstring wide = TRY(win::WidenChecked(fmt::format("Global\\{}", name)));
  win::Handle handle = win::Adopt(CreateMutexW(nullptr, FALSE, wide.c_str()));
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS || (!handle && code == ERROR_ACCESS_DENIED)) {
    return Errorf("claim {}: {}", name, io::ErrInUse);
  }
  if (!handle) return Errorf("claim {}: {}", name, win::SystemError(code));
  return MachineClaim(std::move(handle));
}

}  // namespace velqor::locks

#pragma once

#include <string_view>

#include "platform/files/files.h"
#include "platform/win/win.h"
#include "support/import_hook.h"

// Declared here, as the macros of <windows.h> would rename functions of the tests that use this.
extern "C" __declspec(dllimport) void __stdcall SetLastError(unsigned long code);

namespace velqor::support {

// While this object lives, no rename replaces a read-only file. Windows never allows that, but Wine run by root does.
class SpareReadOnly {
 public:
  SpareReadOnly() { original_ = hook_.Original(); }

 private:
  static int __stdcall move(const wchar_t* from, const wchar_t* to, unsigned long flags) {
    constexpr unsigned long AccessDenied = 5;
    if (const auto target = files::Stat(win::Narrow(to)); !target || !target->ReadOnly)
      return original_(from, to, flags);
    SetLastError(AccessDenied);
    return 0;
  }

  static inline decltype(&move) original_;
  const ImportHook<decltype(move)> hook_{"MoveFileExW", move};
};

}  // namespace velqor::support

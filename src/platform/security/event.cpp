#include "platform/security/event.h"

#include <windows.h>

#include "platform/win/win.h"

namespace velqor::security {

Result<Event> Event::CreateNew(std::string_view name, const Descriptor& descriptor) {
  const std::wstring wideName = TRY(win::WidenChecked(name));
  SECURITY_ATTRIBUTES attributes{.nLength = sizeof attributes, .lpSecurityDescriptor = descriptor.Native()};
  const HANDLE created = CreateEventW(&attributes, /*bManualReset=*/TRUE, /*bInitialState=*/FALSE, wideName.c_str());
  const DWORD code = GetLastError();
  win::Handle handle = win::Adopt(created);
  if (!handle || code == ERROR_ALREADY_EXISTS) return win::SystemError(code);
  return Event(std::move(handle));
}

Result<Event> Event::Open(std::string_view name) {
  const std::wstring wideName = TRY(win::WidenChecked(name));
  win::Handle handle = win::Adopt(OpenEventW(SYNCHRONIZE, /*bInheritHandle=*/FALSE, wideName.c_str()));
  if (!handle) return win::LastError();
  return Event(std::move(handle));
}

Status Event::Set() const {
  if (!SetEvent(handle_.get())) return win::LastError();
  return {};
}

Result<bool> Event::IsSet() const {
  switch (WaitForSingleObject(handle_.get(), 0)) {
    case WAIT_OBJECT_0: return true;
    case WAIT_TIMEOUT: return false;
    default: return win::LastError();
  }
}

Result<Event::Wakeup> Event::Wait(const process::Process& process, std::chrono::milliseconds timeout) const {
  const HANDLE handles[] = {handle_.get(), process.NativeHandle()};
  switch (
      WaitForMultipleObjects(std::size(handles), handles, /*bWaitAll=*/FALSE, static_cast<DWORD>(timeout.count()))) {
    case WAIT_OBJECT_0: return Wakeup::Set;
    case WAIT_OBJECT_0 + 1: return Wakeup::ProcessEnded;
    case WAIT_TIMEOUT: return Wakeup::TimedOut;
    default: return win::LastError();
  }
}

}  // namespace velqor::security

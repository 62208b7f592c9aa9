#include "support/ordinary_user.h"

#include <windows.h>

#include "platform/win/win.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::support {
namespace {

// The token that is linked to ours is not elevated, but Wine leaves Administrators enabled in it.
Result<win::Handle> makeOrdinaryToken() {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own)) return win::LastError();
  const win::Handle ownOwner = win::Adopt(own);

  TOKEN_LINKED_TOKEN linked{};
  DWORD size = 0;
  if (!GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size)) return win::LastError();
  const win::Handle linkedOwner = win::Adopt(linked.LinkedToken);

  alignas(SID) char administrators[SECURITY_MAX_SID_SIZE];
  size = sizeof administrators;
  if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) return win::LastError();

  SID_AND_ATTRIBUTES disabled{.Sid = administrators};
  HANDLE restricted = nullptr;
  if (!CreateRestrictedToken(linked.LinkedToken, 0, 1, &disabled, 0, nullptr, 0, nullptr, &restricted)) {
    return win::LastError();
  }
  return win::Adopt(restricted);
}

HANDLE ordinaryToken() {
  static const win::Handle token = Must(makeOrdinaryToken());
  return token.get();
}

BOOL WINAPI createAsOrdinaryUser(LPCWSTR path, LPWSTR commandLine, SECURITY_ATTRIBUTES* process,
                                 SECURITY_ATTRIBUTES* thread, BOOL inherit, DWORD flags, void* environment, LPCWSTR dir,
                                 STARTUPINFOW* startup, PROCESS_INFORMATION* started) {
  return CreateProcessAsUserW(ordinaryToken(), path, commandLine, process, thread, inherit, flags, environment, dir,
                              startup, started);
}

}  // namespace

process::Process StartAsOrdinaryUser(const process::Command& command) {
  const ImportHook hook("CreateProcessW", createAsOrdinaryUser);
  return Must(process::Process::Start(command));
}

}  // namespace velqor::support

#include "platform/security/account.h"

#include <windows.h>
// It needs the declarations above.
#include <sddl.h>

#include <algorithm>
#include <span>
#include <vector>

#include "platform/win/win.h"

namespace velqor::security {
namespace {

Result<bool> isElevated(HANDLE token) {
  TOKEN_ELEVATION elevation{};
  DWORD length = 0;
  if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &length)) return win::LastError();
  if (length != sizeof elevation) return Error("unexpected token elevation result");
  return elevation.TokenIsElevated != 0;
}

// The record points into its own buffer, which may therefore be moved but not copied.
Result<std::vector<char>> readRecord(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  std::vector<char> record;
  for (DWORD size = 0; !GetTokenInformation(token, kind, record.data(), size, &size); record.resize(size)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return win::LastError();
  }
  return record;
}

bool isService(PSID user) {
  return IsWellKnownSid(user, WinLocalSystemSid) || IsWellKnownSid(user, WinLocalServiceSid) ||
         IsWellKnownSid(user, WinNetworkServiceSid);
}

Result<bool> isAdministrator(HANDLE token) {
  const auto record = TRY(readRecord(token, TokenGroups));
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(record.data());
  return std::ranges::any_of(std::span(groups->Groups, groups->GroupCount), [](const SID_AND_ATTRIBUTES& group) {
    return (group.Attributes & SE_GROUP_ENABLED) && IsWellKnownSid(group.Sid, WinBuiltinAdministratorsSid);
  });
}

}  // namespace

Result<SID> SID::Copy(void* native) {
  std::string bytes(GetLengthSid(native), '\0');
  if (!CopySid(static_cast<DWORD>(bytes.size()), bytes.data(), native)) return win::LastError();
  return SID(std::move(bytes));
}

Result<std::string> SID::String() const {
  wchar_t* text = nullptr;
  if (!ConvertSidToStringSidW(native(), &text)) return win::LastError();
  const win::LocalMemory owner(text);
  return win::Narrow(text);
}

bool SID::operator==(const SID& other) const { return EqualSid(native(), other.native()); }

Result<Account> AccountOf(const process::Process& process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process.NativeHandle(), TOKEN_QUERY, &token)) return win::LastError();
  const win::Handle owner = win::Adopt(token);

  const bool elevated = TRY(isElevated(token));
  const auto record = TRY(readRecord(token, TokenUser));
  const PSID user = reinterpret_cast<const TOKEN_USER*>(record.data())->User.Sid;
  const bool administrator = TRY(isAdministrator(token));
  return Account{
      .User = TRY(SID::Copy(user)), .Elevated = elevated, .Service = isService(user), .Administrator = administrator};
}

}  // namespace velqor::security

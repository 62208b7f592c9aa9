// What Wine cannot set up (other drives, reparse points, other accounts) is shown by changing what Windows reports.

#include "update/selfupdate/guards.h"

#include <windows.h>

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"
#include "platform/win/win.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/temp_dir.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::selfupdate {
namespace {

using namespace support;
using testing::Not;
using testing::StartsWith;

struct FakeToken {
  bool Elevated = false;
  WELL_KNOWN_SID_TYPE User = WinAnonymousSid;
  DWORD Administrators = SE_GROUP_USE_FOR_DENY_ONLY;
} token;

PSID wellKnown(WELL_KNOWN_SID_TYPE type) {
  alignas(::SID) static char storage[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof storage;
  CreateWellKnownSid(type, nullptr, storage, &size);
  return storage;
}

BOOL WINAPI describeToken(HANDLE, TOKEN_INFORMATION_CLASS kind, void* buffer, DWORD size, DWORD* length) {
  const auto answer = [&](const auto& record) {
    *length = sizeof record;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size >= sizeof record && memcpy(buffer, &record, sizeof record);
  };
  static const std::string administrators(static_cast<char*>(wellKnown(WinBuiltinAdministratorsSid)),
                                          SECURITY_MAX_SID_SIZE);
  if (kind == TokenElevation) return answer(TOKEN_ELEVATION{token.Elevated});
  if (kind == TokenUser) return answer(TOKEN_USER{{wellKnown(token.User)}});
  return answer(TOKEN_GROUPS{1, {{const_cast<char*>(administrators.data()), token.Administrators}}});
}

TEST(UpdateUser, EachSignOfPowerIsEnoughToRefuse) {
  const ImportHook hook("GetTokenInformation", describeToken);
  token = {};
  EXPECT_THAT(Must(updateUser(process::Process::Current())).String(), Gives("S-1-5-7"));

  for (const FakeToken powerful :
       {FakeToken{.Elevated = true}, FakeToken{.User = WinLocalSystemSid}, FakeToken{.User = WinLocalServiceSid},
        FakeToken{.User = WinNetworkServiceSid}, FakeToken{.Administrators = SE_GROUP_ENABLED}}) {
    token = powerful;
    EXPECT_THAT(updateUser(process::Process::Current()), FailsAs(ErrElevatedProcess));
  }
}

TEST(OpenPlain, OthersMayOnlyRead) {
  const TempDir dir;
  const std::string path = dir.Write("a.exe", "build");
  const files::File pinned = Must(openPlain(path));
  EXPECT_EQ(ReadFile(path), "build");
  EXPECT_THAT(files::File::OpenAppend(path), Not(Succeeds()));
  EXPECT_THAT(files::Rename(path, dir / "b.exe"), Not(Succeeds()));
  EXPECT_THAT(files::Remove(path), Not(Succeeds()));
  EXPECT_THAT(openPlain(dir / "missing"), FailsWith(StartsWith("lock " + dir / "missing" + ": ")));
}

TEST(OpenPlain, RefusesFoldersSecondNamesAndReadOnlyFiles) {
  const TempDir dir;
  const std::string linked = dir.Write("linked.exe", "build");
  ASSERT_TRUE(CreateHardLinkW(win::Widen(dir / "second.exe").c_str(), win::Widen(linked).c_str(), nullptr));
  const std::string readOnly = dir.Write("read-only.exe", "build");
  ASSERT_THAT(files::SetReadOnly(readOnly, true), Succeeds());

  for (const std::string& path : {dir.Path(), linked, readOnly}) {
    EXPECT_THAT(openPlain(path), FailsWith("not a plain launcher update path: " + path));
  }
}

TEST(PinParent, HoldsEveryFolderInPlace) {
  const TempDir dir;
  const std::string executable = dir.Write("a/b/Launcher.EXE", "build");
  {
    const PinnedFolders pinned = Must(pinParent(executable));
    EXPECT_EQ(pinned.front().Path(), dir / "a/b");
    EXPECT_EQ(std::ranges::distance(pinned), std::ranges::count(executable, '\\'));
    EXPECT_THAT(files::Rename(dir / "a/b", dir / "a/c"), Not(Succeeds()));
    EXPECT_THAT(files::Rename(dir / "a", dir / "c"), Not(Succeeds()));
  }
  EXPECT_THAT(files::Rename(dir / "a", dir / "c"), Succeeds());
  EXPECT_THAT(pinParent(R"(C:\a.exe)"), Succeeds());
}

TEST(PinParent, WantsAnOrdinaryPath) {
  for (const char* path : {"C:/a/b.exe", R"(C:\a\..\b.exe)", R"(C:\a\\b.exe)", R"(\\host\share\b.exe)",
                           R"(\\?\C:\b.exe)", "C:b.exe", R"(1:\b.exe)", R"(C:\b.com)", ""}) {
    EXPECT_THAT(pinParent(path), FailsWith("launcher update requires an ordinary local executable path")) << path;
  }
  for (const char* path : {R"(C:\a:stream.exe)", R"(C:\nul\b.exe)"}) {
    EXPECT_THAT(pinParent(path), FailsWith(StartsWith("unsafe path"))) << path;
  }
}

UINT WINAPI networkDrive(LPCWSTR) { return DRIVE_REMOTE; }

template <bool NTFS, DWORD Flags>
BOOL WINAPI volume(LPCWSTR, LPWSTR, DWORD, DWORD*, DWORD*, DWORD* flags, LPWSTR name, DWORD) {
  *flags = Flags;
  return wcscpy(name, NTFS ? L"NTFS" : L"ReFS") != nullptr;
}

DWORD WINAPI substitutedRoot(HANDLE, LPWSTR path, DWORD, DWORD) { return wcslen(wcscpy(path, LR"(\\?\D:\Games)")); }

BOOL WINAPI reparsePoint(HANDLE, BY_HANDLE_FILE_INFORMATION* info) {
  *info = {.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT, .nNumberOfLinks = 1};
  return TRUE;
}

TEST(PinParent, WantsRealFoldersOnALocalNTFSDisk) {
  const auto pinWith = [](std::string_view function, auto* replacement) {
    const ImportHook hook(function, replacement);
    return pinParent(R"(C:\a.exe)");
  };
  const auto notNTFS = FailsWith("launcher update requires a local NTFS installation");
  EXPECT_THAT(pinWith("GetDriveTypeW", networkDrive), FailsWith("launcher update requires a local disk"));
  EXPECT_THAT(pinWith("GetVolumeInformationW", volume<false, FILE_PERSISTENT_ACLS>), notNTFS);
  EXPECT_THAT(pinWith("GetVolumeInformationW", volume<true, 0>), notNTFS);
  EXPECT_THAT(pinWith("GetFinalPathNameByHandleW", substitutedRoot),
              FailsWith("launcher update requires a physical drive root (no drive aliases)"));
  EXPECT_THAT(pinWith("GetFileInformationByHandle", reparsePoint),
              FailsWith(R"(not a plain launcher update path: C:\)"));
}

TEST(InstallGate, ThereIsOneForEachFolderWhileAnyoneHoldsIt) {
  const TempDir dir;
  const TempDir elsewhere;
  const security::SID user = Must(security::AccountOf(process::Process::Current())).User;
  const auto gate = [&](const std::string& folder, GateMode mode) {
    return installGate(Must(files::OpenPinned(folder, files::Access::Read)), user, mode);
  };
  EXPECT_THAT(gate(dir.Path(), GateMode::Open), FailsAs(io::ErrNotExist));
  {
    std::optional launchers = Must(gate(dir.Path(), GateMode::Create));
    const security::Event helpers = Must(gate(dir.Path(), GateMode::Open));
    EXPECT_THAT(helpers.Set(), Not(Succeeds()));
    launchers.reset();
    EXPECT_THAT(gate(text::Upper(dir.Path()), GateMode::Create), FailsAs(io::ErrExist));
    EXPECT_THAT(gate(elsewhere.Path(), GateMode::Create), Succeeds());
  }
  EXPECT_THAT(gate(dir.Path(), GateMode::Create), Succeeds());
}

}  // namespace
}  // namespace velqor::selfupdate

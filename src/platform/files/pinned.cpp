#include "platform/files/pinned.h"

#include <windows.h>
// It needs the declarations above.
#include <winternl.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/files/native.h"
#include "platform/win/win.h"

namespace velqor::files {
namespace {

DWORD rightsFor(Access access) {
  switch (access) {
    case Access::Read: return GENERIC_READ;
    case Access::Rename: return GENERIC_READ | DELETE;
    case Access::AddFiles: return GENERIC_READ | FILE_ADD_FILE;
    case Access::AddFilesAndFolders: return GENERIC_READ | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
  }
  std::unreachable();
}

}  // namespace

Result<File> OpenPinned(std::string_view path, Access access) {
  const DWORD rights = rightsFor(access);
  const DWORD sharing = rights & FILE_ADD_FILE ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  constexpr DWORD Flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
  return native::Open(path, {rights, sharing, OPEN_EXISTING, Flags}, "lock");
}

Status RenamePinned(const File& file, std::string_view to) {
  const std::wstring name = TRY(win::NativePath(to));
  const size_t nameSize = name.size() * sizeof(wchar_t);

  // The name continues beyond the end of the record. All else stays zero: no root folder, and nothing is replaced.
  std::vector<char> record(sizeof(FILE_RENAME_INFORMATION) + nameSize);
  reinterpret_cast<FILE_RENAME_INFORMATION*>(record.data())->FileNameLength = static_cast<ULONG>(nameSize);
  std::memcpy(&record[offsetof(FILE_RENAME_INFORMATION, FileName)], name.data(), nameSize);

  IO_STATUS_BLOCK outcome{};
  return win::CheckNative(NtSetInformationFile(file.NativeHandle(), &outcome, record.data(),
                                               static_cast<ULONG>(record.size()), FileRenameInformation));
}

Status Replace(std::string_view replaced, std::string_view replacement, std::string_view backup) {
  const std::wstring wideReplaced = TRY(win::WidePath(replaced));
  const std::wstring wideReplacement = TRY(win::WidePath(replacement));
  const std::wstring wideBackup = TRY(win::WidePath(backup));
  if (!ReplaceFileW(wideReplaced.c_str(), wideReplacement.c_str(), wideBackup.c_str(), 0, nullptr, nullptr)) {
    return win::LastError();
  }
  return {};
}

Result<std::string> FinalPath(const File& file) {
  return win::Narrow(TRY(win::QueryText(
      [&](wchar_t* buffer, DWORD size) { return GetFinalPathNameByHandleW(file.NativeHandle(), buffer, size, 0); })));
}

}  // namespace velqor::files

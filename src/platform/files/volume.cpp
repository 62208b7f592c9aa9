#include "platform/files/volume.h"

#include <windows.h>

#include "base/text/text.h"
#include "platform/win/win.h"

namespace velqor::files {

bool IsLocalDisk(std::string_view root) {
  const UINT type = GetDriveTypeW(win::Widen(root).c_str());
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE;
}

namespace {

constexpr DWORD FileSystemNameSize = 32;

Volume volumeOf(DWORD flags, const wchar_t* fileSystem) {
  return Volume{.FileSystem = win::Narrow(fileSystem), .PersistentACLs = (flags & FILE_PERSISTENT_ACLS) != 0};
}

}  // namespace

bool Volume::KeepsFileNumbers() const {
  return text::EqualFold(FileSystem, "NTFS") || text::EqualFold(FileSystem, "ReFS");
}

Result<Volume> VolumeOf(std::string_view root) {
  const std::wstring wideRoot = TRY(win::WidenChecked(root));
  DWORD flags = 0;
  wchar_t fileSystem[FileSystemNameSize] = {};
  if (!GetVolumeInformationW(wideRoot.c_str(), nullptr, 0, nullptr, nullptr, &flags, fileSystem, FileSystemNameSize)) {
    return win::LastError();
  }
  return volumeOf(flags, fileSystem);
}

Result<Volume> VolumeOf(const File& file) {
  DWORD flags = 0;
  wchar_t fileSystem[FileSystemNameSize] = {};
  if (!GetVolumeInformationByHandleW(file.NativeHandle(), nullptr, 0, nullptr, nullptr, &flags, fileSystem,
                                     FileSystemNameSize)) {
    return win::LastPathError("look at the volume of", file.Path());
  }
  return volumeOf(flags, fileSystem);
}

}  // namespace velqor::files

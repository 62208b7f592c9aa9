#include "platform/files/volume.h"

#include <windows.h>

#include "platform/win/win.h"

namespace velqor::files {

bool IsLocalDisk(std::string_view root) {
  const UINT type = GetDriveTypeW(win::Widen(root).c_str());
  return type == DRIVE_FIXED || type == DRIVE_REMOVABLE;
}

Result<Volume> VolumeOf(std::string_view root) {
  const std::wstring wideRoot = TRY(win::WidenChecked(root));
  DWORD flags = 0;
  wchar_t fileSystem[32] = {};
  if (!GetVolumeInformationW(wideRoot.c_str(), nullptr, 0, nullptr, nullptr, &flags, fileSystem,
                             std::size(fileSystem))) {
    return win::LastError();
  }
  return Volume{.FileSystem = win::Narrow(fileSystem), .PersistentACLs = (flags & FILE_PERSISTENT_ACLS) != 0};
}

}  // namespace velqor::files

#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

// The drive behind a root such as "C:\".
namespace velqor::files {

// Whether it is a fixed or a removable disk, as opposed to a network drive, an optical one or none.
bool IsLocalDisk(std::string_view root);

struct Volume {
  std::string FileSystem;  // such as "NTFS"
  bool PersistentACLs = false;
};

Result<Volume> VolumeOf(std::string_view root);

}  // namespace velqor::files

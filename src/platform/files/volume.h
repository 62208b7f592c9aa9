#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"

// The drive behind a root such as "C:\", or behind an open file.
namespace velqor::files {

// Whether it is a fixed or a removable disk, as opposed to a network drive, an optical one or none.
bool IsLocalDisk(std::string_view root);

struct Volume {
  std::string FileSystem;  // such as "NTFS"
  bool PersistentACLs = false;

  // Whether a file keeps its number on the volume for as long as it exists, whatever is renamed or moved: NTFS and ReFS
  // store it with the file. FAT and exFAT have none, so Windows makes one from where the file's entry stands, which
  // changes when the entry moves, and which a file made where another stood may get.
  bool KeepsFileNumbers() const;
};

Result<Volume> VolumeOf(std::string_view root);
Result<Volume> VolumeOf(const File& file);

}  // namespace velqor::files

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar/calendar.h"
#include "base/errors/result.h"
#include "core/patches/index.h"

namespace velqor::updater {

inline constexpr int64_t BackupSchemaVersion = 1;

// A backup is pending while its install changes the game folder. Only a committed one can be rolled back.
inline constexpr std::string_view BackupPending = "pending";
inline constexpr std::string_view BackupCommitted = "committed";
inline constexpr std::string_view BackupRolledBack = "rolled_back";

// How an install found one path of the game folder.
struct BackupFile {
  std::string Path;
  bool Existed = false;
  std::string SHA256 = {};  // of the saved copy
  int64_t Size = 0;
  // The saved copy is what another patch's install wrote, by its receipt then. Records of earlier versions have none.
  std::string Owner = {};        // that patch's id
  std::string OwnerBackup = {};  // the backup of that install, which holds what stood before it

  bool operator==(const BackupFile&) const = default;
};

// The record of what one install replaced, as backup.json holds it.
struct Backup {
  int64_t SchemaVersion = 0;
  std::string ID;
  std::string PatchID;
  std::string Status;
  calendar::Time CreatedAt;
  std::string GameDir;
  std::string ArchivePath;
  std::string ArchiveSHA256;
  std::string PreviousVersion;
  std::optional<patches::Record> PreviousRecord;
  std::string PrimaryFile;  // the previous one
  bool WasEnabled = false;
  std::vector<BackupFile> Files = {};
};

Result<Backup> parseBackup(std::string_view document);
std::string formatBackup(const Backup& backup);

// A record, and the folder in which it lies with its saved copies.
struct StoredBackup {
  Backup Record;
  std::string Dir;
};

}  // namespace velqor::updater

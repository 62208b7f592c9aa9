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

// A backup's folder, with its record and the saved copies. Backups are never removed.
struct StoredBackup {
  Backup Record;
  std::string Dir;

  // Where the copy of the game file `relPath` lies.
  Result<std::string> CopyPath(std::string_view relPath) const;

  // Copies a game file into the backup, or notes that there is none. Gives the copy's path, or an empty one.
  Result<std::string> Save(std::string_view relPath, std::string_view gamePath);

  // Writes the record with that status.
  Status Mark(std::string_view status);
};

// The UTC date and time, the patch's id and four random digits.
std::string newBackupID(std::string_view patchID);

}  // namespace velqor::updater

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/calendar/calendar.h"
#include "base/errors/result.h"

// The receipts of the patches that were installed from the catalog. Paths count from the game folder and use "/".
namespace velqor::patches {

struct FileRecord {
  std::string Path;
  std::string SHA256;
  int64_t Size = 0;

  bool operator==(const FileRecord&) const = default;
};

struct Record {
  std::string ID;
  std::string Version;
  std::string PrimaryFile;
  bool Enabled = false;
  std::vector<FileRecord> Files;
  calendar::Time InstalledAt;
  std::string ArchiveSHA256;
  std::string BackupID;

  // Whether this receipt vouches for the version of that patch's module file, be it enabled or disabled.
  bool GivesVersionTo(std::string_view id, std::string_view path, std::string_view sha256) const;

  bool operator==(const Record&) const = default;
};

// Ids are compared without regard to case, and the special module has one receipt under either of its ids.
struct Index {
  static constexpr int64_t CurrentSchema = 1;

  int64_t SchemaVersion = CurrentSchema;
  std::map<std::string, Record> Patches;  // by lower-cased id, unless the file was edited by hand

  std::optional<Record> Get(std::string_view id) const;
  void Set(Record record);
  void Remove(std::string_view id);

  std::optional<std::string> VersionFor(std::string_view id, std::string_view path, std::string_view sha256) const;

  // Written beside the file under a name with `temporaryInfix` first (see fsutil::PendingFile).
  Status Save(std::string_view path, std::string_view temporaryInfix = ".tmp-") const;

  bool operator==(const Index&) const = default;
};

Result<Index> ParseIndex(std::string_view document);

// A missing file is an empty index.
Result<Index> LoadIndex(std::string_view path);

}  // namespace velqor::patches

#include "update/updater/backup.h"

#include "base/json/json.h"
#include "core/patches/index_json.h"

namespace velqor::updater {

constexpr auto JSONMembers(json::For<BackupFile>) {
  return std::tuple{
      json::Always("path", &BackupFile::Path),
      json::Always("existed", &BackupFile::Existed),
      json::OmitEmpty("sha256", &BackupFile::SHA256),
      json::OmitEmpty("size", &BackupFile::Size),
      // Records of earlier versions have neither.
      json::OmitEmpty("owner", &BackupFile::Owner),
      json::OmitEmpty("owner_backup", &BackupFile::OwnerBackup),
  };
}

constexpr auto JSONMembers(json::For<Backup>) {
  return std::tuple{
      json::Always("schema_version", &Backup::SchemaVersion),
      json::Always("id", &Backup::ID),
      json::Always("patch_id", &Backup::PatchID),
      json::Always("status", &Backup::Status),
      json::Always("created_at", &Backup::CreatedAt),
      json::Always("game_dir", &Backup::GameDir),
      json::Always("archive_path", &Backup::ArchivePath),
      json::Always("archive_sha256", &Backup::ArchiveSHA256),
      json::OmitEmpty("previous_version", &Backup::PreviousVersion),
      json::OmitEmpty("previous_record", &Backup::PreviousRecord),
      json::OmitEmpty("primary_file", &Backup::PrimaryFile),
      json::Always("was_enabled", &Backup::WasEnabled),
      json::NullWhenEmpty("files", &Backup::Files),
  };
}

Result<Backup> parseBackup(std::string_view document) {
  Backup backup = TRY(json::Unmarshal<Backup>(document));
  if (backup.SchemaVersion != BackupSchemaVersion) return Error("unsupported backup schema");
  return backup;
}

std::string formatBackup(const Backup& backup) { return json::Marshal(backup, json::Layout::Indented) + '\n'; }

}  // namespace velqor::updater

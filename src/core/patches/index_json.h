/*
 * Ties the fields of the receipt types to their JSON names, from the index down to its records and
 * their files. The strings are the stored format, so renaming one cuts existing index files off
 * from that field.
 */
#pragma once

#include "base/json/json.h"
#include "core/patches/index.h"

// The stored form of receipts, for records that nest one.
namespace velqor::patches {

constexpr auto JSONMembers(json::For<FileRecord>) {
  return std::tuple{
      json::Always("path", &FileRecord::Path),
      json::Always("sha256", &FileRecord::SHA256),
      json::OmitEmpty("size", &FileRecord::Size),
  };
}

// A record without "files" is a case of its own: GivesVersionTo then goes by the primary file or
// the id.
constexpr auto JSONMembers(json::For<Record>) {
  return std::tuple{
      json::Always("id", &Record::ID),
      json::Always("version", &Record::Version),
      json::OmitEmpty("primary_file", &Record::PrimaryFile),
      json::Always("enabled", &Record::Enabled),
      json::OmitEmpty("files", &Record::Files),
      json::Always("installed_at", &Record::InstalledAt),
      json::OmitEmpty("archive_sha256", &Record::ArchiveSHA256),
      json::OmitEmpty("backup_id", &Record::BackupID),
  };
}

constexpr auto JSONMembers(json::For<Index>) {
  return std::tuple{json::Always("schema_version", &Index::SchemaVersion), json::Always("patches", &Index::Patches)};
}

}  // namespace velqor::patches

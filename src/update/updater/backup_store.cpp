#include "update/updater/backup_store.h"

#include <algorithm>

#include "base/encoding/encoding.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "core/manifest/ids.h"
#include "platform/crypto/crypto.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"

namespace velqor::updater {
namespace {

constexpr size_t BackupIDRandomDigits = 4;

std::string recordPath(std::string_view dir) { return path::Join(dir, "backup.json"); }

std::string patchKey(std::string_view patchID) { return text::Lower(manifest::CanonicalPatchID(patchID)); }

// Game files can be large, so the hash is taken in the same pass as the copy.
Result<std::string> copyAndHash(std::string_view destination, files::File& source, std::string_view temporaryInfix) {
  crypto::SHA256 hash;
  TRY(fsutil::CopyFile(destination, source, [&](std::string_view piece) { hash.Update(piece); }, temporaryInfix));
  return encoding::EncodeHex(hash.Finish());
}

// None for a folder whose record is missing, damaged or not committed. Only failing to read one is an error.
Result<std::optional<Backup>> readCommittedBackup(std::string_view dir) {
  const Result<std::string> document = files::ReadAll(recordPath(dir));
  if (document.Is(io::ErrNotExist)) return std::nullopt;
  Result<Backup> backup = parseBackup(TRY(document));
  if (!backup || backup->Status != BackupCommitted) return std::nullopt;
  return *std::move(backup);
}

}  // namespace

std::string newBackupID(std::string_view patchID) {
  return fmt::format("{}-{}-{}", timeStampName(), safeFilename(patchID),
                     fsutil::NewOperationID().substr(0, BackupIDRandomDigits));
}

Result<std::string> savedCopyPath(const StoredBackup& backup, std::string_view relPath) {
  return fsutil::SafeJoin(path::Join(backup.Dir, "files"), relPath);
}

Result<SavedFile> backUpFile(StoredBackup& backup, const std::string& relPath, std::string_view temporaryInfix) {
  const std::string gamePath = TRY(fsutil::SafeJoin(backup.Record.GameDir, relPath));
  const auto info = TRY(ifExists(files::Stat(gamePath)), "inspect {}", relPath);
  if (!info) {
    backup.Record.Files.push_back({.Path = relPath, .Existed = false});
    return SavedFile{gamePath};
  }
  if (info->IsDir()) return Errorf("installation target {} is a directory", relPath);

  files::File file = TRY(files::File::Open(gamePath), "hash {}", relPath);
  const std::string copyPath = TRY(savedCopyPath(backup, relPath));
  const std::string hash = TRY(copyAndHash(copyPath, file, temporaryInfix), "back up {}", relPath);
  backup.Record.Files.push_back({.Path = relPath, .Existed = true, .SHA256 = hash, .Size = info->Size});
  return SavedFile{gamePath, copyPath};
}

bool receiptHasFile(const patches::Record& receipt, std::string_view relPath, std::string_view sha256) {
  return std::ranges::any_of(receipt.Files, [&](const patches::FileRecord& file) {
    const auto listed = fsutil::CleanRelativePath(file.Path);
    return listed && text::EqualFold(*listed, relPath) && text::EqualFold(file.SHA256, sha256);
  });
}

void noteOwner(BackupFile& saved, const patches::Index& index, std::string_view patchID) {
  if (!saved.Existed) return;
  for (const auto& [key, receipt] : index.Patches) {
    if (patchKey(receipt.ID) == patchKey(patchID) || !receiptHasFile(receipt, saved.Path, saved.SHA256)) continue;
    saved.Owner = receipt.ID;
    saved.OwnerBackup = receipt.BackupID;
    return;
  }
}

Result<StoredBackup> readBackup(std::string_view dir) {
  return StoredBackup{TRY(parseBackup(TRY(files::ReadAll(recordPath(dir))))), std::string(dir)};
}

Status markBackup(StoredBackup& backup, std::string_view status, std::string_view temporaryInfix) {
  backup.Record.Status = status;
  return fsutil::AtomicWriteFile(recordPath(backup.Dir), formatBackup(backup.Record), temporaryInfix);
}

Result<StoredBackup> namedBackup(std::string_view backupsDir, std::string_view id, std::string_view patchID) {
  if (id != path::Base(id)) return Errorf("{}: backup id {}", fsutil::ErrUnsafePath, text::Quote(id));
  StoredBackup backup = TRY(readBackup(TRY(fsutil::SafeJoin(backupsDir, id))));
  if (backup.Record.Status != BackupCommitted) return Errorf("backup {} is {}", id, backup.Record.Status);
  if (patchKey(backup.Record.PatchID) != patchKey(patchID)) {
    return Errorf("backup {} is of {}", id, text::Quote(backup.Record.PatchID));
  }
  return backup;
}

Result<std::optional<Backup>> soundBackup(std::string_view backupsDir, std::string_view id) {
  if (id.empty() || id != path::Base(id)) return std::nullopt;
  Result<std::string> bytes = files::ReadAll(recordPath(TRY(fsutil::SafeJoin(backupsDir, id))));
  if (bytes.Is(io::ErrNotExist)) return std::nullopt;
  auto backup = parseBackup(TRY(std::move(bytes), "read backup {}", id));
  if (!backup) return std::nullopt;
  return *std::move(backup);
}

Result<std::optional<StoredBackup>> ownerBackup(std::string_view backupsDir, std::string_view id) {
  if (id.empty() || id != path::Base(id)) return Errorf("backup id {} names no folder of the backups", text::Quote(id));
  Result<StoredBackup> backup = readBackup(TRY(fsutil::SafeJoin(backupsDir, id)));
  if (backup.Is(io::ErrNotExist)) return std::nullopt;
  return TRY(std::move(backup));
}

Result<StoredBackup> latestBackup(std::string_view backupsDir, std::string_view patchID) {
  const auto folders = files::ReadDir(backupsDir);
  if (folders.Is(io::ErrNotExist)) return io::ErrNotExist;
  const std::string key = patchKey(patchID);

  std::optional<StoredBackup> latest;
  for (const files::DirEntry& folder : TRY(folders)) {
    if (!folder.IsDir()) continue;
    const std::string dir = path::Join(backupsDir, folder.Name);
    auto backup = readCommittedBackup(dir);
    // A record of this patch that is only locked for now may be the newest; an older one would go back too far.
    if (!backup && folder.Name.contains('-' + safeFilename(key))) return backup.error();
    if (!backup || !*backup || patchKey((*backup)->PatchID) != key) continue;
    if (!latest || (*backup)->CreatedAt > latest->Record.CreatedAt) latest = {**std::move(backup), dir};
  }
  if (!latest) return io::ErrNotExist;
  return *std::move(latest);
}

std::optional<BackupRecords::Folders> BackupRecords::listFolders() const {
  auto entries = files::ReadDirStamps(dir_);
  if (!entries) return std::nullopt;
  std::erase_if(*entries, [](const files::StampedEntry& entry) { return entry.Type != files::Kind::Directory; });
  return *std::move(entries);
}

NewestBackupNames BackupRecords::newestOf(const Folders& folders) const {
  std::map<std::string, std::pair<calendar::Time, std::string>> newest;
  for (const files::StampedEntry& folder : folders) {
    const auto known = known_.find(folder.Name);
    if (known == known_.end() || !known->second.Record) continue;
    const Committed& backup = *known->second.Record;
    const auto [found, first] = newest.try_emplace(backup.PatchKey, backup.CreatedAt, folder.Name);
    if (!first && backup.CreatedAt > found->second.first) found->second = {backup.CreatedAt, folder.Name};
  }
  NewestBackupNames names;
  for (auto& [key, backup] : newest) names.emplace(key, std::move(backup.second));
  return names;
}

// The folder is listed before any record is read, so a record that changes after the listing is read again next time.
NewestBackupNames BackupRecords::Newest() {
  const Folders folders = listFolders().value_or(Folders{});
  const std::lock_guard lock(mutex_);
  std::map<std::string, Known> known;
  for (const files::StampedEntry& folder : folders) {
    if (const auto was = known_.find(folder.Name); was != known_.end() && was->second.Folder == folder) {
      known.insert(known_.extract(was));
      continue;
    }
    // A record that cannot be read now, such as one that another program holds, is left out until it can be.
    const auto record = readCommittedBackup(path::Join(dir_, folder.Name));
    if (!record) continue;
    std::optional<Committed> committed;
    if (*record) committed = Committed{patchKey((*record)->PatchID), (*record)->CreatedAt};
    known.emplace(folder.Name, Known{folder, std::move(committed)});
  }
  known_ = std::move(known);
  return newestOf(folders);
}

// Another thread may be reading records under the lock, and the window's thread does not wait for that.
std::optional<NewestBackupNames> BackupRecords::NewestKnown() {
  const Folders folders = listFolders().value_or(Folders{});
  const std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  for (const files::StampedEntry& folder : folders) {
    const auto known = known_.find(folder.Name);
    if (known == known_.end() || known->second.Folder != folder) return std::nullopt;
  }
  return newestOf(folders);
}

}  // namespace velqor::updater

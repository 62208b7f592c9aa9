#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/calendar/calendar.h"
#include "base/errors/result.h"
#include "platform/files/files.h"
#include "update/updater/backup.h"
#include "update/updater/undo.h"

// The backups folder has a folder for each install, with backup.json and the saved copies below "files". None is ever
// removed.
namespace velqor::updater {

// The date and time in UTC, the patch's id, and four random digits. It also names the backup's folder.
std::string newBackupID(std::string_view patchID);

Result<std::string> savedCopyPath(const StoredBackup& backup, std::string_view relPath);

// Copies a file of the record's game folder into the backup, or notes that there is none. Like every file that an
// operation writes on its way, the copy is made under a name with the operation's temporary infix.
Result<SavedFile> backUpFile(StoredBackup& backup, const std::string& relPath, std::string_view temporaryInfix);

// Whether the receipt lists the file at that path with those bytes.
bool receiptHasFile(const patches::Record& receipt, std::string_view relPath, std::string_view sha256);

// Notes in a saved copy whose file another patch than `patchID` installed, with those bytes, which patch that is.
void noteOwner(BackupFile& saved, const patches::Index& index, std::string_view patchID);

// The record in a backup's folder, whatever its status.
Result<StoredBackup> readBackup(std::string_view dir);

// Writes the record with that status.
Status markBackup(StoredBackup& backup, std::string_view status, std::string_view temporaryInfix);

// The committed backup of that patch that `id` names, as the patch's receipt does.
Result<StoredBackup> namedBackup(std::string_view backupsDir, std::string_view id, std::string_view patchID);

// The record of the backup that `id` names, whatever its status; none when it is gone or damaged, so that nothing can
// be told from it. A record that cannot be read now fails, for it may tell something once it can.
Result<std::optional<Backup>> soundBackup(std::string_view backupsDir, std::string_view id);

// The backup that `id` names, whatever its status: a later rollback of its patch, or an update, leaves what the
// install replaced there. None when it is gone.
Result<std::optional<StoredBackup>> ownerBackup(std::string_view backupsDir, std::string_view id);

Result<StoredBackup> latestBackup(std::string_view backupsDir, std::string_view patchID);

// The name of the newest committed backup's folder, by canonical patch id in lower case.
using NewestBackupNames = std::map<std::string, std::string>;

// The committed backups of a backups folder, as their records said when they were last read. The folder is never
// cleared, so it holds a backup for every install that the player ever made; each look lists it, and reads only the
// records of folders that are new or have changed since. A record is rewritten through a file that is moved over it,
// which moves the times of its folder. Any thread may use it.
class BackupRecords {
 public:
  explicit BackupRecords(std::string backupsDir) : dir_(std::move(backupsDir)) {}

  NewestBackupNames Newest();

  // The same without reading any record, nor waiting for a thread that reads them; none when one is new or has
  // changed since it was read, or while another thread reads.
  std::optional<NewestBackupNames> NewestKnown();

 private:
  struct Committed {
    std::string PatchKey;
    calendar::Time CreatedAt;
  };
  struct Known {
    files::StampedEntry Folder;
    std::optional<Committed> Record;  // none for a folder whose record is missing, damaged or not committed
  };
  using Folders = std::vector<files::StampedEntry>;

  std::optional<Folders> listFolders() const;
  NewestBackupNames newestOf(const Folders& folders) const;

  const std::string dir_;
  std::mutex mutex_;
  std::map<std::string, Known> known_;  // by the folder's name
};

}  // namespace velqor::updater

#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/errors/result.h"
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

// The record in a backup's folder, whatever its status.
Result<StoredBackup> readBackup(std::string_view dir);

// Writes the record with that status.
Status markBackup(StoredBackup& backup, std::string_view status, std::string_view temporaryInfix);

// The committed backup of that patch that `id` names, as the patch's receipt does.
Result<StoredBackup> namedBackup(std::string_view backupsDir, std::string_view id, std::string_view patchID);

Result<StoredBackup> latestBackup(std::string_view backupsDir, std::string_view patchID);
// The name of the newest committed backup's folder, by canonical patch id in lower case.
std::map<std::string, std::string> newestBackups(std::string_view backupsDir);
std::set<std::string> backupIDs(std::string_view backupsDir);

}  // namespace velqor::updater

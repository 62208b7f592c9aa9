#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/patches/format.h"
#include "core/patches/index.h"
#include "update/updater/backup.h"

// The special gameplay module has gone by several ids and file names, so it is recognised by what it declares, and is
// only ever replaced when it is what its receipt says. Paths count from the game folder and use "/".
namespace velqor::updater {

// The path of the installed special module, among the modules of the game's `kind`; empty when there is none.
// `candidates` are the paths that are about to be written: each module among them must lie in the patch folder, and be
// either free or that very module.
Result<std::string> installedCorvana(std::string_view gameDir, std::string_view patchDir, const patches::Format& kind,
                                     std::vector<std::string> candidates);

Status verifyCorvanaReceipt(std::string_view gameDir, std::string_view installed, const patches::Record& receipt);

// Whether `backup` is that of the very install which wrote the receipt.
bool backupMatchesReceipt(const Backup& backup, const patches::Record& receipt);

// Checks the saved copy of a module before a rollback brings it back.
Status verifySavedCorvana(const Backup& backup, const BackupFile& file, std::string_view copyPath);

}  // namespace velqor::updater

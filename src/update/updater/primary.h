#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/manifest/manifest.h"
#include "core/patches/index.h"
#include "update/updater/undo.h"

// The primary file of a patch is the module whose name says whether the patch is enabled. Paths count from the game
// folder and use "/", and `files` are those of the new package.
namespace velqor::updater {

// The module that the entry names, or else the first one. Without any module: the file that was primary before, or the
// one that the entry names, or none.
std::string choosePrimary(const manifest::Patch& entry, std::span<const patches::FileRecord> files,
                          std::string_view previousPrimary);

// Holds the signature of the module at `path`, if it has one, and what it declares against the entry. Gives a warning,
// or an empty text.
Result<std::string> checkPrimaryModule(std::string_view path, const manifest::Patch& entry);

// The game's files that the package replaces under another name, sorted: its modules in their other state, and the
// previous primary module in either.
std::vector<std::string> obsoletePrimary(std::string_view gameDir, std::string_view previousPrimary,
                                         std::span<const patches::FileRecord> files);

// Gives the installed primary module the name of the wanted state, and returns that name.
Result<std::string> reconcilePrimary(std::string_view gameDir, std::string_view primary, bool enable, UndoLog& undo);

}  // namespace velqor::updater

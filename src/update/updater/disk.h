#pragma once

#include <optional>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/files.h"

// Small questions about paths on disk, and answers in which a missing file is no failure.
namespace velqor::updater {

// Turns the failure of a Stat or an Lstat for a missing file into none.
Result<std::optional<files::Info>> ifExists(Result<files::Info> status);

// False only when there is certainly no file: nothing, or a folder. Whoever acts on the answer then meets the failure
// that left it in doubt, rather than overlooking a file.
bool mayBeFile(std::string_view path);

Status removeIfExists(std::string_view path);

// Whether two paths are the same once they are absolute, without regard to case.
bool samePath(std::string_view a, std::string_view b);

Status checkGameDir(std::string_view gameDir);

// The game folder must exist, and be the patch folder or hold it.
Status validateInstallPaths(std::string_view gameDir, std::string_view patchDir);

}  // namespace velqor::updater

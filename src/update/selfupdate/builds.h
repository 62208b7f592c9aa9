#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/files/file.h"
#include "update/updater/launcher_release.h"

// What both halves of the update demand of the two builds. The files are pinned, so their paths can be trusted.
namespace velqor::selfupdate {

// The release must be newer than the running build, and made for the same target.
Status checkUpgrade(const updater::LauncherRelease& release);

// The SHA-256 of a file that is a signed build of the running version.
Result<std::string> verifiedOld(const files::File& file);

// The file must be the very build for which verifiedOld once gave `approvedSHA256`.
Status bindOld(const files::File& file, std::string_view approvedSHA256);

}  // namespace velqor::selfupdate

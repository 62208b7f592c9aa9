#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/manifest/manifest.h"
#include "update/updater/errors.h"

namespace velqor::updater {

// Holds the launcher and the loader against the higher of the catalog's and the entry's minimum versions; either may be
// null. Gives warnings, or fails as ErrLauncherTooOld or ErrLoaderTooOld.
Result<std::vector<std::string>> CheckRequirements(const manifest::Manifest* catalog, const manifest::Patch* entry,
                                                   std::string_view launcherVersion, std::string_view loaderVersion);

// Fails as ErrLoaderTooOld, or gives a warning when the versions cannot be compared; else an empty text.
Result<std::string> CheckLoaderVersion(std::string_view current, std::string_view required);

}  // namespace velqor::updater

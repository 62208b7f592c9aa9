#pragma once

#include "core/manifest/manifest.h"
#include "core/manifest/version.h"

namespace velqor::manifest {

// Checks the changelogs of a package of that version, and sorts each from the newest entry to the oldest.
Status ValidateChangelogs(const Version& package, std::vector<ChangelogEntry>& entries, LocalizedChangelogs& localized);

}  // namespace velqor::manifest

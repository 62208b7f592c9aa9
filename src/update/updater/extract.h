#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "core/patches/index.h"
#include "update/updater/archive_plan.h"
#include "update/updater/progress.h"

namespace velqor::updater {

Result<zip::Archive> openArchive(std::string_view path);

// Writes the targets into a staging folder, checks their sizes and hashes on the way, and gives a record of each in
// their order. After a failure the caller removes that folder.
Result<std::vector<patches::FileRecord>> extractTargets(const cancel::Context& context, zip::Archive& archive,
                                                        std::span<const Target> targets, std::string_view stagingDir,
                                                        const ProgressFunc& progress);

}  // namespace velqor::updater

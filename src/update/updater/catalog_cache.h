#pragma once

#include <optional>
#include <string_view>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "update/updater/operations.h"

// The last verified catalog of each channel, kept so that the patch list is there before any network check.
namespace velqor::updater {

Status saveCache(const config::Paths& paths, const CatalogSource& source, const FetchedCatalog& catalog);

// None when the channel has no cache, or one of another address.
Result<std::optional<FetchedCatalog>> loadCache(const config::Paths& paths, const CatalogSource& source);

// Removes the plain caches of older launchers along with their temporary files, and logs each cache that it removed.
// Only a check that verified its catalog writes a cache.
void removeLegacyCaches(const config::Paths& paths, logging::Logger& log);

}  // namespace velqor::updater

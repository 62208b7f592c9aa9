#pragma once

#include <optional>
#include <string_view>

#include "base/errors/result.h"
#include "base/json/value.h"
#include "base/url/url.h"
#include "core/manifest/version.h"
#include "update/updater/launcher_release.h"

// The signed list of launcher builds that the catalog service publishes beside its catalog.
namespace velqor::updater {

Result<url::URL> indexAddress(std::string_view catalogAddress);

// The claims of an index that is signed with the launcher key.
Result<json::Value> verifyLauncherJWS(std::string_view document);

// The newest release of the channel that is made for this build's target and is newer than `installed`. Entries of
// other channels and targets are not looked into, so a mistake in one of them stops nobody else's update.
Result<std::optional<LauncherRelease>> newestRelease(const json::Value& claims, std::string_view channel,
                                                     const manifest::Version& installed);

}  // namespace velqor::updater

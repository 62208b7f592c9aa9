#pragma once

#include <string>
#include <string_view>

#include "core/manifest/manifest.h"

// How the service names its own files after ids, versions and channels that come from outside.
namespace velqor::updater {

// At most 80 of a to z, 0 to 9, ".", "-" and "_"; never empty.
std::string safeFilename(std::string_view text);

// A package's name in the downloads folder. Whatever needs the same package meets at the same file.
std::string archiveFilename(const manifest::Patch& entry);
std::string loaderArchiveFilename(const manifest::LoaderUpdate& entry);

// The current time in UTC as "20261229-101500", so that names that begin with it sort by their age.
std::string timeStampName();

// The channel trimmed and in lower case; a blank one is the stable channel.
std::string cacheChannel(std::string_view channel);

// The name of a channel's catalog cache, without its extension.
std::string cacheStem(std::string_view channel);

}  // namespace velqor::updater

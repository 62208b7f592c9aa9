#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "update/updater/operations.h"

// What a catalog cache holds once it is decrypted.
namespace velqor::updater {

struct CacheEnvelope {
  CatalogSource Source;
  FetchedCatalog Catalog;
};

std::string encodeCache(const CacheEnvelope& envelope);

// Accepts only a valid catalog of that channel.
Result<CacheEnvelope> decodeCache(std::string_view document, std::string_view channel);

}  // namespace velqor::updater

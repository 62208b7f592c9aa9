#include "update/updater/catalog_cache.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/manifest/ids.h"
#include "platform/files/files.h"
#include "update/updater/cache_envelope.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"
#include "update/updater/sealed_file.h"

namespace velqor::updater {
namespace {

std::string cachePath(const config::Paths& paths, std::string_view channel) {
  return path::Join(paths.CacheDir, cacheStem(channel) + ".enc");
}

std::string legacyCachePath(const config::Paths& paths, std::string_view channel) {
  return path::Join(paths.CacheDir, cacheStem(channel) + ".json");
}

Status removeLegacyCache(std::string_view path) {
  TRY(removeIfExists(path), "remove legacy manifest");
  return {};
}

Result<std::optional<CacheEnvelope>> readEncryptedCache(std::string_view path, std::string_view channel) {
  const Result<std::string> sealed = readRegularCacheFile(path, MaxSealedSize);
  if (sealed.Is(io::ErrNotExist)) return std::nullopt;
  if (!sealed) return sealed.error();
  return TRY(decodeCache(TRY(openCache(path, *sealed)), channel));
}

// Older launchers kept the catalog in plain JSON, which holds no signature: nothing about such a file can be verified,
// whoever wrote it. So it is removed, never sealed, and the next check fetches a signed catalog. Gives whether it was
// there.
Result<bool> removePlainCache(const config::Paths& paths, std::string_view channel) {
  const Status removed = files::Remove(legacyCachePath(paths, channel));
  if (removed.Is(io::ErrNotExist)) return false;
  TRY(removed, "remove legacy manifest");
  return true;
}

void removeLegacyTemporaries(std::string_view dir, logging::Logger& log) {
  const auto entries = files::ReadDir(dir);
  if (!entries) {
    if (!entries.Is(io::ErrNotExist)) log.Warn("list legacy manifest cache files: {}", entries.error());
    return;
  }
  for (const files::DirEntry& entry : *entries) {
    const bool leftOver = entry.Name.starts_with(".manifest-") && entry.Name.contains(".json.tmp-");
    if (!leftOver || entry.Type != files::Kind::Regular) continue;
    const Status removed = removeLegacyCache(path::Join(dir, entry.Name));
    if (!removed) log.Warn("clean legacy manifest cache: {}", removed.error());
  }
}

}  // namespace

Status saveCache(const config::Paths& paths, const CatalogSource& source, const FetchedCatalog& catalog) {
  const std::string path = cachePath(paths, source.Channel);
  TRY(fsutil::AtomicWriteFile(path, TRY(sealCache(path, encodeCache({source, catalog})))));
  return removeLegacyCache(legacyCachePath(paths, source.Channel));
}

Result<std::optional<FetchedCatalog>> loadCache(const config::Paths& paths, const CatalogSource& source) {
  const auto cached = TRY(readEncryptedCache(cachePath(paths, source.Channel), source.Channel));
  if (!cached || text::Trim(cached->Source.URL) != text::Trim(source.URL)) return std::nullopt;
  return cached->Catalog;
}

void removeLegacyCaches(const config::Paths& paths, logging::Logger& log) {
  for (const std::string_view channel : {manifest::StableChannel, manifest::BetaChannel}) {
    const Result<bool> removed = removePlainCache(paths, channel);
    if (!removed) {
      log.Warn("remove {} manifest cache: {}", channel, removed.error());
    } else if (*removed) {
      log.Warn("removed the plain {} manifest cache of an older launcher: it cannot be verified", channel);
    }
  }
  removeLegacyTemporaries(paths.CacheDir, log);
}

}  // namespace velqor::updater

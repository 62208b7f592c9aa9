#include "update/updater/cache_envelope.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "core/manifest/manifest_json.h"
#include "update/updater/file_names.h"

namespace velqor::updater {
namespace {

struct StoredEnvelope {
  calendar::Time FetchedAt;
  std::string URL;
  std::string Channel;
  std::optional<manifest::Manifest> Manifest;
};

constexpr auto JSONMembers(json::For<StoredEnvelope>) {
  return std::tuple{
      json::Always("fetched_at", &StoredEnvelope::FetchedAt),
      json::Always("url", &StoredEnvelope::URL),
      json::Always("channel", &StoredEnvelope::Channel),
      json::Always("manifest", &StoredEnvelope::Manifest),
  };
}

}  // namespace

std::string encodeCache(const CacheEnvelope& envelope) {
  const auto& [source, catalog] = envelope;
  return json::Marshal(StoredEnvelope{catalog.FetchedAt, std::string(text::Trim(source.URL)),
                                      cacheChannel(source.Channel), *catalog.Manifest});
}

Result<CacheEnvelope> decodeCache(std::string_view document, std::string_view channel) {
  auto stored = json::Unmarshal<StoredEnvelope>(document);
  if (!stored || !stored->Manifest || text::IsBlank(stored->URL)) return Error("invalid manifest cache record");
  if (cacheChannel(stored->Channel) != cacheChannel(channel)) return Error("manifest cache channel mismatch");
  if (!stored->Manifest->Validate()) return Error("invalid cached manifest");
  auto catalog = std::make_shared<const manifest::Manifest>(*std::move(stored->Manifest));
  return CacheEnvelope{{stored->URL, stored->Channel}, {std::move(catalog), stored->FetchedAt}};
}

}  // namespace velqor::updater

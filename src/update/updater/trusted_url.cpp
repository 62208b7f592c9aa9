#include "update/updater/trusted_url.h"

#include "base/text/text.h"
#include "core/config/endpoints.h"

namespace velqor::updater {

Result<url::URL> trustedUpdateURL(std::string_view address, bool production) {
  if (address.contains('\\') || text::Trim(address) != address) return Error("invalid update URL");
  url::URL parsed = TRY(config::ParseManifestURL(address));
  if (parsed.Hostname().empty()) return Error("update URL has no hostname");
  if (production && parsed.Scheme != "https") return Error("update URL must use HTTPS in production");
  return parsed;
}

}  // namespace velqor::updater

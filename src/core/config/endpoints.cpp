#include "core/config/endpoints.h"

#include "base/buildinfo/buildinfo.h"
#include "base/text/text.h"
#include "core/manifest/ids.h"

namespace velqor::config {

std::string DefaultManifestURL() { return std::string(buildinfo::CatalogOrigin) + "/api/v1/kelda/catalog"; }

std::string DroskManifestURL() { return DefaultManifestURL() + "?game=drosk"; }

std::string ManifestURLFor(std::string_view game) {
  return text::EqualFold(text::Trim(game), manifest::DroskGame) ? DroskManifestURL() : DefaultManifestURL();
}

Result<url::URL> ParseManifestURL(std::string_view address) {
  if (text::IsBlank(address)) return Error("update manifest URL is not configured");
  url::URL parsed = TRY(url::Parse(text::Trim(address)), "invalid update manifest URL");
  if (parsed.UserInfo) return Error("update manifest URL must not contain credentials");
  if (parsed.Host.empty()) return Error("update manifest URL has no host");
  if (parsed.Scheme == "https") return parsed;
  if (parsed.Scheme != "http") return Errorf("unsupported update manifest URL scheme {}", text::Quote(parsed.Scheme));
  if (!url::IsLoopbackHost(parsed.Hostname())) return Error("update manifest URL must use HTTPS");
  return parsed;
}

Status ValidateManifestURL(std::string_view address) {
  if (!text::IsBlank(address)) TRY(ParseManifestURL(address));
  return {};
}

}  // namespace velqor::config

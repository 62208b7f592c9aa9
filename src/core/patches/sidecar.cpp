#include "core/patches/sidecar.h"

#include "base/json/json.h"
#include "base/text/text.h"
#include "core/manifest/version.h"
#include "core/patches/format.h"

namespace velqor::patches {

constexpr auto JSONMembers(json::For<Sidecar>) {
  return std::tuple{
      json::OmitEmpty("id", &Sidecar::ID),
      json::OmitEmpty("name", &Sidecar::Name),
      json::OmitEmpty("version", &Sidecar::Version),
      json::OmitEmpty("description", &Sidecar::Description),
      json::OmitEmpty("dependencies", &Sidecar::Dependencies),
      json::OmitEmpty("conflicts", &Sidecar::Conflicts),
  };
}

Result<Sidecar> ParseSidecar(std::string_view document) {
  Sidecar sidecar = TRY(json::Unmarshal<Sidecar>(document));
  sidecar.Version = std::string(text::Trim(sidecar.Version));
  if (!sidecar.Version.empty() && !manifest::Valid(sidecar.Version))
    return Error("sidecar contains an invalid version");
  return sidecar;
}

std::vector<std::string> SidecarPaths(std::string_view modulePath) {
  const std::string own(modulePath);
  const std::string stem(StripSuffix(modulePath));
  std::vector<std::string> paths{own + ".meta.json", own + ".json", stem + ".meta.json"};
  if (const std::string other = OppositePatchPath(modulePath); !other.empty()) {
    paths.insert(paths.end(), {other + ".meta.json", other + ".json"});
  }
  return paths;
}

}  // namespace velqor::patches

#include "update/updater/launcher_release.h"

#include "base/encoding/encoding.h"
#include "core/manifest/ids.h"
#include "update/updater/trusted_url.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::updater {
namespace {

constexpr size_t SHA256Digits = 64;
constexpr size_t MaxURLSize = 4096;

}  // namespace

bool LauncherRelease::matchesTarget() const {
  return Platform == updatesig::WindowsPlatform && Architecture == updatesig::Architecture386;
}

Status LauncherRelease::validateArtifact() const {
  if (Size < 1 || Size > updatesig::MaxLauncherSize) return Error("invalid launcher file size (limit 32 MiB)");
  if (SHA256.size() != SHA256Digits) return Error("invalid launcher file SHA-256 length");
  TRY(encoding::DecodeHex(SHA256), "invalid launcher file SHA-256");
  if (URL.size() > MaxURLSize || URL.contains('#')) return Error("invalid launcher file URL");
  TRY(trustedUpdateURL(URL));
  return {};
}

Status LauncherRelease::validate() const {
  const manifest::Version version = TRY(manifest::ParseLauncherVersion(Version));
  if (!matchesTarget() || !manifest::IsChannel(Channel) || stablePrerelease(version, Channel)) {
    return Error("ineligible launcher release target or channel");
  }
  return validateArtifact();
}

bool stablePrerelease(const manifest::Version& version, std::string_view channel) {
  return channel == manifest::StableChannel && version.IsPrerelease();
}

}  // namespace velqor::updater

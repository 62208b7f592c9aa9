#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "core/manifest/version.h"

namespace velqor::updater {

// One launcher build that the signed release index offers.
struct LauncherRelease {
  std::string Version;
  std::string Channel;
  std::string Platform;
  std::string Architecture;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;

  // Whether it is made for the platform and the architecture of this build.
  bool matchesTarget() const;

  // Whether size, hash and address describe a file that may be downloaded.
  Status validateArtifact() const;

  // Both of the above, and whether the version belongs on the channel.
  Status validate() const;

  bool operator==(const LauncherRelease&) const = default;
};

// The stable channel never offers a pre-release.
bool stablePrerelease(const manifest::Version& version, std::string_view channel);

// The file must be exactly that release: by its size, its hash and its own signatures.
Status VerifyLauncherUpdate(std::string_view path, const LauncherRelease& release);

}  // namespace velqor::updater

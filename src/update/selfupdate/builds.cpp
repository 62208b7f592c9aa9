/*
 * Checks that a release is an upgrade for the running launcher, and that an installed file is a
 * signed build of the running version, which bindOld then ties to one approved digest.
 */
#include "update/selfupdate/builds.h"

#include "core/fsutil/hash.h"
#include "core/manifest/version.h"
#include "core/version/version.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::selfupdate {

Status checkUpgrade(const updater::LauncherRelease& release) {
  // A comparison that yields an error counts as not newer, so the release is refused.
  if (!manifest::IsNewer(version::LauncherVersion(), release.Version).value_or(false) || !release.matchesTarget()) {
    return Error("release is not an upgrade for this launcher");
  }
  return {};
}

Result<std::string> verifiedOld(const files::File& file) {
  const files::Info info = TRY(file.Stat());
  // The size is bounded before the signature check and the hash read the file.
  if (!info.IsRegular() || info.Size < 1 || info.Size > updatesig::MaxLauncherSize) {
    return Error("invalid installed launcher file or size");
  }
  TRY(updatesig::VerifyLauncherRelease(file.Path(), {.Version = version::LauncherVersion()}));
  return fsutil::HashFile(file.Path());
}

Status bindOld(const files::File& file, std::string_view approvedSHA256) {
  if (TRY(verifiedOld(file)) != approvedSHA256) return Error("launcher does not match the approved installed SHA-256");
  return {};
}

}  // namespace velqor::selfupdate

// Finding, downloading and verifying a newer launcher.

#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/manifest/ids.h"
#include "platform/files/files.h"
#include "update/updater/fetch.h"
#include "update/updater/release_index.h"
#include "update/updater/service.h"
#include "update/updatesig/launcher_image.h"

namespace velqor::updater {
namespace {

Status verifyImage(std::string_view path, const LauncherRelease& release) {
  return updatesig::VerifyLauncherRelease(path, {.Version = release.Version, .Channel = release.Channel});
}

}  // namespace

Result<std::optional<LauncherRelease>> Service::FindLauncherUpdate(const cancel::Context& context,
                                                                   std::string_view catalogAddress,
                                                                   std::string_view channel) {
  url::URL index = TRY(indexAddress(catalogAddress));
  const auto installed = TRY(manifest::ParseLauncherVersion(launcherVersion_), "installed launcher version");
  if (!manifest::IsChannel(channel)) return Error("unsupported launcher update channel");
  index.Query = fmt::format("channel={}", channel);

  const SignedDocument document = TRY(getJSON(*client_, context, index.String()));
  const json::Value claims = TRY(verifyLauncherJWS(document.JWS), "verify launcher release index");
  return newestRelease(claims, channel, installed);
}

Status Service::DownloadLauncherUpdate(const cancel::Context& context, const LauncherRelease& release,
                                       std::string_view destination, const ProgressFunc& progress) {
  TRY(release.validate());
  return fetchFile(*client_, context, {.URL = release.URL, .SHA256 = release.SHA256, .Size = release.Size}, destination,
                   progress, [&](std::string_view path) { return verifyImage(path, release); });
}

Status VerifyLauncherUpdate(std::string_view path, const LauncherRelease& release) {
  TRY(release.validate());
  const files::Info info = TRY(files::Lstat(path));
  if (!info.IsRegular() || info.Size != release.Size) {
    return Error("staged launcher is not a regular file of the expected size");
  }
  if (!text::EqualFold(TRY(fsutil::HashFile(path)), release.SHA256)) return Error("staged launcher SHA-256 mismatch");
  return verifyImage(path, release);
}

}  // namespace velqor::updater

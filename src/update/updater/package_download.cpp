#include "update/updater/package_download.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/manifest/ids.h"
#include "update/updater/file_names.h"

namespace velqor::updater {

PackageDownload PackageDownload::Of(const manifest::Patch& entry) {
  return {entry.ID, entry.Version, entry.URL, entry.SHA256, entry.Size, archiveFilename(entry)};
}

PackageDownload PackageDownload::Of(const manifest::LoaderUpdate& entry) {
  return {"", entry.Version, entry.URL, entry.SHA256, entry.Size, loaderArchiveFilename(entry)};
}

std::string PackageDownload::SpareFilename() const {
  const std::string_view stem = std::string_view(Filename).substr(0, Filename.size() - path::Ext(Filename).size());
  return fmt::format("{}-{}.zip", stem, text::Lower(SHA256));
}

Result<std::string> PackageDownload::SignedURL(const manifest::Manifest& catalog, std::string_view channel) const {
  const auto isThisPackage = [this](const auto* entry) {
    return entry && entry->Version == Version && entry->SHA256 == SHA256 && entry->Size == Size;
  };
  if (IsLoader()) {
    const manifest::LoaderUpdate* loader = catalog.LoaderForChannel(channel).value_or(nullptr);
    if (isThisPackage(loader)) return loader->URL;
  } else if (const manifest::Patch* patch = catalog.Find(ID); isThisPackage(patch)) {
    if (patch->Channel != manifest::BetaChannel || channel == manifest::BetaChannel) return patch->URL;
  }
  return Error("the selected package is no longer in the signed catalog; check for updates again");
}

}  // namespace velqor::updater

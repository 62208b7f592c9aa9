#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "core/manifest/manifest.h"

namespace velqor::updater {

// A package that is to be brought into the downloads folder.
struct PackageDownload {
  static PackageDownload Of(const manifest::Patch& entry);
  static PackageDownload Of(const manifest::LoaderUpdate& entry);

  std::string ID;  // empty for the loader
  std::string Version;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;
  std::string Filename;

  bool IsLoader() const { return ID.empty(); }

  // The name to use where something that is no file stands at Filename.
  std::string SpareFilename() const;

  // The address at which a verified catalog offers exactly this package in that channel.
  Result<std::string> SignedURL(const manifest::Manifest& catalog, std::string_view channel) const;
};

}  // namespace velqor::updater

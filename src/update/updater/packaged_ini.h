#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "update/updater/archive_plan.h"

namespace velqor::updater {

bool isINI(std::string_view path);

// An INI file that the catalog lists among the files of a package. That list must outlive it.
class PackagedINI {
 public:
  // These refuse all that can be refused before the package is downloaded.
  static Result<PackagedINI> In(const manifest::Patch& patch, std::string_view path);
  static Result<PackagedINI> In(const manifest::LoaderUpdate& loader, std::string_view path);

  // The file's bytes, once the archive has passed the checks of an install and the bytes those of the list.
  Result<std::string> Read(const cancel::Context& context, zip::Archive& archive) const;

 private:
  static Result<PackagedINI> find(std::span<const manifest::File> files, std::string_view path, bool inLoader);

  Result<Target> locate(const zip::Archive& archive) const;
  Error refusal(std::string_view why) const;

  std::span<const manifest::File> files_;
  const manifest::File* listed_ = nullptr;
  std::string path_;
  bool inLoader_ = false;
};

}  // namespace velqor::updater

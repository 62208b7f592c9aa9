#include "update/updater/requirements.h"

#include "base/text/text.h"
#include "core/manifest/version.h"

namespace velqor::updater {
namespace {

Result<std::string_view> higherVersion(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return a.empty() ? b : a;
  return TRY(manifest::Compare(a, b)) < 0 ? b : a;
}

Error tooOld(const NamedError& what, std::string_view required, std::string_view current) {
  return Errorf("{}: required {}, current {}", what, required, current);
}

Status checkLauncherVersion(std::string_view current, std::string_view required) {
  if (current.empty() || required.empty()) return {};
  const int order = TRY(manifest::Compare(current, required), "compare launcher version");
  if (order < 0) return tooOld(ErrLauncherTooOld, required, current);
  return {};
}

}  // namespace

Result<std::vector<std::string>> CheckRequirements(const manifest::Manifest* catalog, const manifest::Patch* entry,
                                                   std::string_view launcherVersion, std::string_view loaderVersion) {
  std::string_view minLauncher;
  std::string_view minLoader;
  if (catalog) {
    minLauncher = catalog->MinLauncherVersion;
    minLoader = catalog->MinLoaderVersion;
  }
  if (entry) {
    minLauncher = TRY(higherVersion(minLauncher, entry->MinLauncherVersion), "compare minimum launcher versions");
    minLoader = TRY(higherVersion(minLoader, entry->MinLoaderVersion), "compare minimum loader versions");
  }
  TRY(checkLauncherVersion(launcherVersion, minLauncher));

  std::vector<std::string> warnings;
  std::string warning = TRY(CheckLoaderVersion(loaderVersion, minLoader));
  if (!warning.empty()) warnings.push_back(std::move(warning));
  return warnings;
}

Result<std::string> CheckLoaderVersion(std::string_view current, std::string_view required) {
  if (required.empty()) return "";
  if (current.empty()) return fmt::format("Cannot verify Velqor loader version (required {})", required);
  const Result<int> order = manifest::Compare(current, required);
  if (!order) {
    return fmt::format("Cannot compare Velqor loader version {} with required {}", text::Quote(current),
                       text::Quote(required));
  }
  // A dotted version never satisfies a date, however large its first number.
  const bool lacksDate = manifest::ValidLoaderDate(required) && !manifest::ValidLoaderDate(current);
  if (*order < 0 || lacksDate) return tooOld(ErrLoaderTooOld, required, current);
  return "";
}

}  // namespace velqor::updater

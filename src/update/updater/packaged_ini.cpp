#include "update/updater/packaged_ini.h"

#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "update/updater/cancellable_reader.h"
#include "update/updater/loader_archive.h"

namespace velqor::updater {
namespace {

constexpr uint64_t MaxINISize = io::MiB;

bool isRootLoaderINI(std::string_view path) {
  const std::string lower = text::Lower(path);
  return lower == "velqor.ini" || lower == "dravqor.ini";
}

Result<const manifest::File*> findListed(std::span<const manifest::File> files, std::string_view path) {
  for (const manifest::File& file : files) {
    const std::string listed = TRY(fsutil::CleanRelativePath(file.Path), "manifest file {}", text::Quote(file.Path));
    if (text::EqualFold(listed, path)) return &file;
  }
  return nullptr;
}

// The loader's package is never wrapped in a folder.
Result<std::vector<Target>> planLoader(std::span<const ArchiveEntry> entries, std::span<const manifest::File> files) {
  auto plan = planExact(entries, files);
  if (!plan) return ErrLoaderListMismatch;
  return *std::move(plan);
}

}  // namespace

bool isINI(std::string_view path) { return text::EqualFold(path::Ext(path), ".ini"); }

Result<PackagedINI> PackagedINI::In(const manifest::Patch& patch, std::string_view path) {
  return find(patch.Files, path, false);
}

Result<PackagedINI> PackagedINI::In(const manifest::LoaderUpdate& loader, std::string_view path) {
  return find(loader.Files, path, true);
}

Result<PackagedINI> PackagedINI::find(std::span<const manifest::File> files, std::string_view path, bool inLoader) {
  PackagedINI ini;
  ini.files_ = files;
  ini.inLoader_ = inLoader;
  ini.path_ = TRY(fsutil::CleanRelativePath(path), "INI path");
  if (!isINI(ini.path_)) return Errorf("{} is not an INI file", text::Quote(ini.path_));
  if (inLoader && !isRootLoaderINI(ini.path_))
    return Errorf("{} is not a root loader INI file", text::Quote(ini.path_));

  ini.listed_ = TRY(findListed(files, ini.path_));
  if (!ini.listed_) return ini.refusal("is not listed in the manifest");
  if (std::cmp_greater(ini.listed_->Size, MaxINISize)) return ini.refusal("exceeds the size limit");
  if (inLoader && ini.listed_->SHA256.empty()) return ini.refusal("has no SHA-256 in the loader manifest");
  return ini;
}

Result<std::string> PackagedINI::Read(const cancel::Context& context, zip::Archive& archive) const {
  const Target target = TRY(locate(archive));
  const auto data = TRY(archive.OpenEntry(*target.File), "open INI file {}", text::Quote(path_));
  CancellableReader reader(context, *data, "read INI file " + text::Quote(path_));
  std::string bytes = TRY(io::ReadAll(reader, MaxINISize + 1));

  if (bytes.size() > MaxINISize) return refusal("exceeds the size limit");
  if (bytes.size() != target.File->Size) return refusal("size mismatch");
  if (!target.SHA256.empty() && fsutil::HashBytes(bytes) != target.SHA256)
    return refusal("failed SHA-256 verification");
  return bytes;
}

Result<Target> PackagedINI::locate(const zip::Archive& archive) const {
  const auto entries = TRY(collectArchiveEntries(archive.Entries()));
  const auto targets = TRY(inLoader_ ? planLoader(entries, files_) : validateManifestArchive(entries, files_));
  const auto target = std::ranges::find_if(targets, [&](const Target& t) { return text::EqualFold(t.RelPath, path_); });
  if (target == targets.end()) return refusal("was not found in the archive");
  if (target->File->Size > MaxINISize) return refusal("exceeds the size limit");
  if (inLoader_ && std::cmp_not_equal(target->File->Size, listed_->Size)) return refusal("size mismatch");
  return *target;
}

Error PackagedINI::refusal(std::string_view why) const { return Errorf("INI file {} {}", text::Quote(path_), why); }

}  // namespace velqor::updater

/*
 * Scans the patch folder into a sorted list of patches with warnings. One listing feeds
 * readModules, which reads every module with its sidecar and groups the files by id; ScanBuilder
 * then makes one patch of each group, and Finish hands over the result. An index, sidecar or
 * module that cannot be read does not fail the scan, but a folder that exists and cannot be listed
 * does.
 */
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "core/patches/index.h"
#include "core/patches/manager.h"
#include "core/patches/module_file.h"
#include "platform/files/files.h"

namespace velqor::patches {
namespace {

// The files of one patch, ranked: enabled before disabled, then by lower-cased name. The first stands for the patch.
using Rank = std::pair<bool, std::string>;
using Group = std::multimap<Rank, ModuleFile>;

// The modules of a listed folder, by lower-cased id.
std::map<std::string, Group> readModules(std::string_view dir, const std::vector<files::DirEntry>& listing,
                                         const Format& format) {
  // Each module has five possible sidecars and mostly none, which the listing tells more cheaply than the disk.
  std::unordered_set<std::string> listed;
  // Filled before any module is read, because a sidecar may be listed after its module. Both sides
  // are upper-cased, so the lookup ignores case.
  for (const files::DirEntry& entry : listing) listed.insert(text::Upper(entry.Name));
  const auto isListed = [&](std::string_view file) { return listed.contains(text::Upper(path::Base(file))); };

  std::map<std::string, Group> groups;
  for (const files::DirEntry& entry : listing) {
    const auto state = FileStateFor(entry.Name, format);
    // Skips directories, files of other kinds and names that are only a suffix, such as ".qvp".
    if (entry.IsDir() || !state || text::IsBlank(state->Stem)) continue;
    const std::string modulePath = path::Join(dir, entry.Name);
    ModuleFile file{.Name = entry.Name,
                    .Path = modulePath,
                    .Stem = std::string(state->Stem),
                    .Enabled = state->Enabled,
                    .Size = entry.Size,
                    .Declared = qvp::ReadFile(modulePath),
                    .Companion = ReadSidecar(modulePath, isListed)};
    // Ids that differ only in case share a group. A group is created just before a file goes into
    // it, so none is ever empty.
    Group& group = groups[text::Lower(file.ResolveID())];
    // false sorts before true, hence the negated state: the enabled "b.qvp" ranks as {false,
    // "b.qvp"}, ahead of {true, "a.qvp.disabled"}.
    group.emplace(Rank{!state->Enabled, text::Lower(entry.Name)}, std::move(file));
  }
  return groups;
}

// Names the files in rank order, so the first one is the file that the patch describes.
std::string fileConflict(const Group& group) {
  std::vector<std::string_view> names;
  for (const auto& [rank, file] : group) names.push_back(file.Name);
  return "multiple files map to the same patch: " + text::Join(names, ", ");
}

// Makes a patch of each group, and collects the warnings.
class ScanBuilder {
 public:
  // The index must outlive the builder.
  ScanBuilder(std::string_view gameDir, const Result<Index>& index) : gameDir_(gameDir) {
    // Without an index receipts_ stays empty, and no patch gets a version from it.
    if (!index) {
      warnings_.push_back({WarningCode::Index, "Installed patch index is unreadable: " + index.error().Text()});
      return;
    }
    // As Index::Get matches them. Asking that for each patch would search the whole index for each that it lacks.
    for (const auto& [key, record] : index->Patches) {
      // Keys overwrite and record ids only fill free places, so a key wins whichever comes first.
      // A receipt with key "foo" and ID "Bar" is found under both names, unless another receipt
      // has the key "bar".
      receipts_[text::Lower(manifest::CanonicalPatchID(key))] = &record;
      receipts_.emplace(text::Lower(record.ID), &record);
    }
  }

  // Needs a group with at least one file, as the first is read unchecked.
  void Add(const Group& group) {
    const ModuleFile& file = group.begin()->second;
    Patch patch = file.Describe();
    // Must be set before identifyByHash, which matches PrimaryFile with the paths in the receipt.
    patch.PrimaryFile = patch.RelPath = relPath(file);
    if (const auto& sidecar = file.Companion; sidecar && !sidecar->Content) {
      warn(patch, WarningCode::Sidecar,
           fmt::format("Cannot read {}: {}", path::Base(sidecar->Path), sidecar->Content.error()));
    }
    if (group.size() > 1) {
      patch.FileConflict = fileConflict(group);
      warn(patch, WarningCode::FileConflict, patch.FileConflict);
    }
    // Hashing reads the module's content, so it is left to patches that neither the record nor the
    // sidecar gave a version.
    if (patch.Version == UnknownVersion) identifyByHash(patch);
    const std::string name = text::Lower(patch.Name);
    // A multimap, so patches with equal names are all kept, in the order they were added.
    byName_.emplace(name, std::move(patch));
  }

  // Callable only on an rvalue, because it moves the patches and warnings out; the builder is
  // spent afterwards.
  ScanResult Finish() && {
    ScanResult result{.Warnings = std::move(warnings_)};
    result.Patches.reserve(byName_.size());
    for (auto& [name, patch] : byName_) result.Patches.push_back(std::move(patch));
    return result;
  }

 private:
  // Falls back on the bare file name when there is no game folder or no relative path from it.
  std::string relPath(const ModuleFile& file) const {
    return path::ToSlash(gameDir_.empty() ? file.Name : path::Rel(gameDir_, file.Path).value_or(file.Name));
  }

  // Records the message twice, with the patch and in the scan's own list, where the id tells which
  // patch it belongs to.
  void warn(Patch& patch, WarningCode code, const std::string& message) {
    patch.Warnings.push_back(message);
    warnings_.push_back({code, message, patch.ID});
  }

  void identifyByHash(Patch& patch) {
    const auto hash = fsutil::HashFile(patch.Path);
    // The patch is still listed after this, with an unknown version and no hash.
    if (!hash) return warn(patch, WarningCode::Hash, fmt::format("Cannot hash {}: {}", patch.FileName, hash.error()));
    patch.SHA256 = *hash;

    const auto receipt = receipts_.find(text::Lower(patch.ID));
    // The hash stays in the patch even when no receipt vouches for the file.
    if (receipt == receipts_.end() || !receipt->second->GivesVersionTo(patch.ID, patch.PrimaryFile, *hash)) return;
    patch.Version = receipt->second->Version;
    patch.VersionSource = VersionOrigin::Index;
    patch.Known = true;
  }

  // A view, as the entries of receipts_ are pointers: the game folder's string and the index both
  // have to outlive the builder, as they do in Scan.
  std::string_view gameDir_;
  std::unordered_map<std::string, const Record*> receipts_;
  std::multimap<std::string, Patch> byName_;
  std::vector<Warning> warnings_;
};

}  // namespace

Result<ScanResult> Manager::Scan() const {
  const auto listing = files::ReadDir(dir_);
  // No folder means no patches, and the index is not read at all.
  if (listing.Is(io::ErrNotExist)) return ScanResult{};
  if (!listing) return listing.error().Wrapped("read patch directory");

  const auto index = LoadIndex(indexFile_);
  // Only logged here; the builder gets the failed result as well and turns it into a warning for
  // the caller.
  if (!index) log_->Warn("load patch index: {}", index.error());

  ScanBuilder builder(gameDir_, index);
  // Groups arrive in the order of their lower-cased ids, which therefore settles the order of
  // patches with the same name.
  for (const auto& [id, group] : readModules(dir_, *listing, format_)) builder.Add(group);
  return std::move(builder).Finish();
}

}  // namespace velqor::patches

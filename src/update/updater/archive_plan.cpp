#include "update/updater/archive_plan.h"

#include <map>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/paths.h"
#include "core/patches/format.h"

namespace velqor::updater {
namespace {

using Plan = std::optional<std::vector<Target>>;

Status checkPlainFile(const zip::Entry& entry) {
  const auto refuse = [&](std::string_view why) { return Errorf("archive entry {} {}", text::Quote(entry.Name), why); };
  if (entry.Type == zip::Kind::SymbolicLink) return refuse("is a symbolic link");
  if (entry.Type != zip::Kind::File) return refuse("is not a regular file");
  if (entry.Encrypted) return refuse("is encrypted");
  return {};
}

bool isArchiveDocumentation(const Target& target) {
  const std::string name = text::Lower(path::Base(target.RelPath));
  return name.starts_with("readme") || name.starts_with("changelog");
}

// The entries without the one top folder that all of them lie in.
std::optional<std::vector<ArchiveEntry>> stripCommonPrefix(std::span<const ArchiveEntry> entries) {
  std::vector<ArchiveEntry> stripped;
  std::string_view folder;
  for (const ArchiveEntry& entry : entries) {
    const auto parts = text::Cut(entry.Name, "/");
    if (!parts) return std::nullopt;
    if (stripped.empty()) folder = parts->first;
    if (!text::EqualFold(parts->first, folder)) return std::nullopt;
    stripped.push_back({entry.File, std::string(parts->second)});
  }
  return stripped;
}

// Many archives wrap their content in a folder, so a plan that does not fit gets a second try without it.
template <class Planner>
Plan planWithOrWithoutTopFolder(std::span<const ArchiveEntry> entries, const Planner& plan) {
  if (Plan direct = plan(entries)) return direct;
  const auto stripped = stripCommonPrefix(entries);
  return stripped ? plan(*stripped) : std::nullopt;
}

// Where an entry goes without a file list: it lies in the patch folder already, or is a module at the archive's root.
std::optional<std::string> placeInPatchFolder(const std::string& name, const std::string& patchFolder) {
  if (patchFolder == "." || name == patchFolder || name.starts_with(patchFolder + '/')) return name;
  if (name.contains('/') || !patches::IsPatchPath(name)) return std::nullopt;
  auto placed = fsutil::CleanRelativePath(patchFolder + '/' + name);
  return placed ? std::optional(*std::move(placed)) : std::nullopt;
}

Plan planFallback(std::span<const ArchiveEntry> entries, const std::string& patchFolder) {
  std::vector<Target> targets;
  for (const ArchiveEntry& entry : entries) {
    auto relPath = placeInPatchFolder(entry.Name, patchFolder);
    if (!relPath) return std::nullopt;
    targets.push_back({entry.File, *std::move(relPath)});
  }
  return targets;
}

Result<std::vector<Target>> validateUnlistedArchive(std::span<const ArchiveEntry> entries,
                                                    const std::string& patchFolder) {
  Plan plan = planWithOrWithoutTopFolder(entries, [&](const auto& tried) { return planFallback(tried, patchFolder); });
  if (!plan) return Error("archive contains files outside the patch directory or manifest file list");
  return *std::move(plan);
}

// The listed files with their paths cleaned, by those paths in lower case. None for a list that nothing can match.
std::optional<std::map<std::string, manifest::File>> indexFileList(std::span<const manifest::File> listed) {
  std::map<std::string, manifest::File> index;
  for (const manifest::File& file : listed) {
    const auto path = fsutil::CleanRelativePath(file.Path);
    if (!path || file.Size < 0) return std::nullopt;
    if (!index.emplace(text::Lower(*path), manifest::File{*path, file.SHA256, file.Size}).second) return std::nullopt;
  }
  return index;
}

}  // namespace

Result<std::vector<ArchiveEntry>> collectArchiveEntries(std::span<const zip::Entry> entries) {
  std::vector<ArchiveEntry> collected;
  std::set<std::string> seen;
  uint64_t total = 0;
  for (const zip::Entry& entry : entries) {
    if (entry.Type == zip::Kind::Folder) continue;
    TRY(checkPlainFile(entry));
    std::string name = TRY(fsutil::CleanRelativePath(entry.Name), "archive entry {}", text::Quote(entry.Name));
    if (!seen.insert(text::Lower(name)).second) return Errorf("duplicate archive entry {}", text::Quote(name));
    if (entry.Size > MaxEntrySize) return Errorf("archive entry {} is too large", text::Quote(name));
    total += entry.Size;
    if (total > MaxArchiveSize) return Error("archive expands beyond the size limit");
    collected.push_back({&entry, std::move(name)});
  }
  return collected;
}

Result<std::vector<Target>> validateArchive(std::span<const zip::Entry> entries, const manifest::Patch& patch,
                                            std::string_view gameDir, std::string_view patchDir) {
  const auto files = TRY(collectArchiveEntries(entries));
  if (files.empty()) return Error("package contains no files");
  const std::string patchFolder = path::ToSlash(TRY(path::Rel(gameDir, patchDir), "resolve patch directory"));
  auto targets = TRY(patch.Files.empty() ? validateUnlistedArchive(files, patchFolder)
                                         : validateManifestArchive(files, patch.Files));
  std::erase_if(targets, isArchiveDocumentation);
  return targets;
}

std::optional<std::vector<Target>> planExact(std::span<const ArchiveEntry> entries,
                                             std::span<const manifest::File> listed) {
  const auto index = indexFileList(listed);
  if (!index || index->size() != entries.size()) return std::nullopt;
  std::vector<Target> targets;
  for (const ArchiveEntry& entry : entries) {
    const auto found = index->find(text::Lower(entry.Name));
    if (found == index->end()) return std::nullopt;
    const manifest::File& file = found->second;
    if (file.Size > 0 && std::cmp_not_equal(file.Size, entry.File->Size)) return std::nullopt;
    targets.push_back({entry.File, file.Path, text::Lower(file.SHA256)});
  }
  return targets;
}

Result<std::vector<Target>> validateManifestArchive(std::span<const ArchiveEntry> entries,
                                                    std::span<const manifest::File> listed) {
  Plan plan = planWithOrWithoutTopFolder(entries, [&](const auto& tried) { return planExact(tried, listed); });
  if (!plan) return Error("archive contents do not match the manifest file list");
  return *std::move(plan);
}

}  // namespace velqor::updater

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/zip/archive.h"
#include "core/manifest/manifest.h"

// Judges what an archive claims to hold, and decides where in the game folder each file goes. No data is read.
namespace velqor::updater {

// These hold for the declared sizes here, and again for the bytes that extraction produces.
inline constexpr uint64_t MaxEntrySize = 256 * io::MiB;
inline constexpr uint64_t MaxArchiveSize = io::GiB;

// A plain, unencrypted file of an archive.
struct ArchiveEntry {
  const zip::Entry* File = nullptr;
  std::string Name;  // cleaned, safe, and unique without regard to case
};

// A file that is to be installed. It points into the archive's list of entries.
struct Target {
  const zip::Entry* File = nullptr;
  std::string RelPath;      // below the game folder, and below the staging folder
  std::string SHA256 = {};  // empty when the catalog gives none
};

// All entries but folders, in stored order. Fails for the first that is not harmless.
Result<std::vector<ArchiveEntry>> collectArchiveEntries(std::span<const zip::Entry> entries);

// The targets of a patch package, by the entry's file list or else all in the patch folder. Documentation is left out.
Result<std::vector<Target>> validateArchive(std::span<const zip::Entry> entries, const manifest::Patch& patch,
                                            std::string_view gameDir, std::string_view patchDir);

// The targets when entries and list correspond one to one, spelled as the list has them.
std::optional<std::vector<Target>> planExact(std::span<const ArchiveEntry> entries,
                                             std::span<const manifest::File> listed);

// Like planExact, but the entries may all lie in one extra folder.
Result<std::vector<Target>> validateManifestArchive(std::span<const ArchiveEntry> entries,
                                                    std::span<const manifest::File> listed);

}  // namespace velqor::updater

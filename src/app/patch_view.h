#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/release_history.h"

namespace velqor::app {

// Whether a version is neither empty nor "Unknown" in any letter case.
bool IsKnownVersion(std::string_view version);

// What told an installed patch's version. Manifest is the catalog, which knew the module by its hash.
enum class VersionOrigin { None, Embedded, Sidecar, Index, Manifest };

enum class PatchStatus {
  NotInstalled,       // only the catalog has it
  NotInCatalog,       // the selected channel has no entry for it
  UnknownVersion,     // its version is missing, or cannot be compared
  UpdateUnavailable,  // no catalog is loaded
  UpdateAvailable,
  UpToDate,
  CutShort,  // a change to its files was cut short, and waits to be taken back
};

enum class PatchAction { None, Install, Update, Reinstall };

enum class DependencyState {
  Unknown,  // enabled, but without a version to hold against the bounds
  Missing,
  Enabled,
  Disabled,
  Incompatible,  // enabled, but outside the bounds
};

// A reference from one patch to another. In a list of dependents, ID, Name and State describe the depending patch.
struct Dependency {
  std::string ID;
  std::string Name;  // the id when no row has it
  DependencyState State = DependencyState::Unknown;
  std::string MinVersion;  // inclusive
  std::string MaxVersion;  // exclusive
  bool Required = false;
  bool After = false;  // the depending patch must load after the other
  bool Indirect = false;
  std::string Via;            // when indirect: the name of the patch that declares it
  std::optional<size_t> Row;  // where the patch stands in the list

  bool operator==(const Dependency&) const = default;
};

// One row of the patch list: an installed module, a catalog entry, or both. Its indirect dependencies and its
// dependents come from app/dependencies.h.
struct PatchView {
  std::string ID;
  std::string CatalogID;  // as the catalog spells it; empty without an entry in the selected channel
  bool IsLoader = false;  // only in the row that the interface makes of a LoaderView
  std::string Name;
  std::string FileName;
  std::string Path;
  std::string RelPath;  // from the game folder, with "/"
  bool Enabled = false;
  bool Installed = false;
  bool Known = false;
  std::string Version;  // "Unknown" when nothing tells it; empty when not installed
  VersionOrigin VersionSource = VersionOrigin::None;
  std::string AvailableVersion;
  PatchStatus Status = PatchStatus::NotInstalled;
  PatchAction Action = PatchAction::None;
  std::string Description;
  std::string ChangelogURL;
  ReleaseHistory Changelog;
  std::shared_ptr<const std::string> Readme;  // Markdown; none when the catalog's is blank
  std::vector<std::string> INIPaths;
  std::string PatchSuffix;
  std::vector<Dependency> Dependencies;
  std::vector<Dependency> Conflicts;
  std::string FileConflict;
  std::vector<std::string> Warnings;
  bool HasUpdate = false;
  bool CanRollback = false;
  std::string RollbackBackup;  // what a rollback takes back: the name of that backup's folder, when it can
  int64_t Size = 0;
  uint32_t Priority = 0;
  uint32_t ABI = 0;
  bool ManifestFound = false;
  std::string ManifestError;
  std::string MinLoaderVersion;
  std::string LoaderWarning;

  bool operator==(const PatchView&) const = default;
};

// Rows in the order of their lower-cased names. No two have the same id.
using PatchList = std::vector<PatchView>;

// The row with that id, whatever its letter case or alias; null when there is none.
const PatchView* FindRow(const PatchList& rows, std::string_view id);

}  // namespace velqor::app

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/manifest/manifest.h"

namespace velqor::patches {

using Dependency = manifest::Dependency;

inline constexpr std::string_view UnknownVersion = "Unknown";

enum class VersionOrigin { None, Embedded, Sidecar, Index };

// A patch in the patch folder. Of several files with one id it describes the first, and enabled files come first.
struct Patch {
  std::string ID;  // canonical, and never empty
  std::string Name;
  std::string Stem;
  std::string FileName;
  std::string Path;
  std::string RelPath;  // from the game folder, with "/"
  bool Enabled = false;
  std::string Version;  // UnknownVersion when nothing gave one
  VersionOrigin VersionSource = VersionOrigin::None;
  std::string SHA256;  // only when neither the module nor a sidecar gave a version
  int64_t Size = 0;
  bool Known = false;  // the module, a sidecar or the index told something about it
  std::string Description;
  std::vector<Dependency> Dependencies;
  std::vector<std::string> Conflicts;
  std::string FileConflict;  // names the files, when several have this id
  std::vector<std::string> Warnings;
  std::string PrimaryFile;  // as RelPath
  uint32_t Priority = 0;
  uint32_t ABI = 0;
  bool ManifestFound = false;
  std::string ManifestError;
  std::string MinLoaderVersion;

  bool operator==(const Patch&) const = default;
};

enum class WarningCode { Index, Sidecar, FileConflict, Hash };

struct Warning {
  WarningCode Code = WarningCode::Index;
  std::string Message;
  std::string PatchID;  // empty when it is about no particular patch

  const std::string& String() const { return Message; }
  bool operator==(const Warning&) const = default;
};

struct ScanResult {
  std::vector<Patch> Patches;  // by lower-cased name
  std::vector<Warning> Warnings;
};

}  // namespace velqor::patches

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/manifest/ids.h"

namespace velqor::json {
class Value;
}

// What the online catalog of one game offers. In a validated catalog hashes and channels are lower-case, file paths are
// clean and written with "/", and changelogs run from the newest entry to the oldest.
namespace velqor::manifest {

struct Dependency {
  std::string ID;
  std::string MinVersion;  // inclusive; either bound may be empty
  std::string MaxVersion;  // exclusive
  bool Required = false;
  bool After = false;

  // A bare text is an id, and a dependency is required unless it says otherwise.
  Status UnmarshalJSON(const json::Value& value);

  bool operator==(const Dependency&) const = default;
};

struct File {
  std::string Path;
  std::string SHA256;  // may be empty, except for the loader's files
  int64_t Size = 0;

  bool operator==(const File&) const = default;
};

struct ChangelogEntry {
  std::string Version;
  std::string Notes;
  std::string FromVersion;

  bool operator==(const ChangelogEntry&) const = default;
};

// By locale.
using LocalizedChangelogs = std::map<std::string, std::vector<ChangelogEntry>, std::less<>>;

struct Patch {
  std::string ID;
  std::string Name;
  std::string Version;
  std::string Description;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;  // 0 when not given
  std::string ChangelogURL;
  std::vector<ChangelogEntry> Changelog;
  std::string Readme;
  std::string Channel;
  std::vector<Dependency> Dependencies;
  std::vector<std::string> Conflicts;
  std::vector<File> Files;
  std::string PrimaryFile;  // need not be among Files
  std::string MinLoaderVersion;
  std::string MinLauncherVersion;
  LocalizedChangelogs ChangelogLocalized;

  bool operator==(const Patch&) const = default;
};

struct LoaderUpdate {
  std::string Version;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;
  std::string Channel;
  std::string ChangelogURL;
  std::vector<ChangelogEntry> Changelog;
  std::string Readme;
  std::vector<File> Files;
  LocalizedChangelogs ChangelogLocalized;

  bool operator==(const LoaderUpdate&) const = default;
};

struct LauncherUpdate {
  std::string Version;
  std::string URL;
  std::string SHA256;
  int64_t Size = 0;
  std::string ChangelogURL;

  bool operator==(const LauncherUpdate&) const = default;
};

// Once validated, a catalog is shared as a std::shared_ptr<const Manifest>. The look-ups point into it.
struct Manifest {
  int32_t SchemaVersion = 0;
  std::string Channel;
  std::string Game;
  std::string MinLoaderVersion;
  std::string MinLauncherVersion;
  std::vector<Patch> Patches;
  std::optional<LoaderUpdate> Loader;
  std::optional<LauncherUpdate> Launcher;

  // Checks everything, and brings it into its normal form.
  Status Validate();

  // The beta channel sees every entry; the stable channel sees those that are not marked "beta".
  Result<std::vector<const Patch*>> FilterChannel(std::string_view channel) const;

  // Null when there is no loader, or the channel does not see it.
  Result<const LoaderUpdate*> LoaderForChannel(std::string_view channel) const;

  // The entry of that id without regard to case, in any channel, or null. It searches the whole list.
  const Patch* Find(std::string_view id) const;

  bool operator==(const Manifest&) const = default;
};

// Reads and validates a catalog.
Result<Manifest> Parse(std::string_view document);

}  // namespace velqor::manifest

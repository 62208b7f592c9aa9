#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "core/config/config.h"

namespace velqor::config {

std::string_view BuildMode();

// Any mode but "production" makes a development build, which keeps its data apart from a release's.
bool ProductionBuild(std::string_view mode = BuildMode());

// Where the launcher keeps its files.
struct Paths {
  std::string LauncherDir;
  std::string Root;
  std::string ConfigFile;
  std::string LogFile;
  std::string CacheDir;
  std::string DownloadsDir;
  std::string BackupsDir;
  std::string InstalledIndexFile;
  std::string JournalDir;  // what the operations that are under way, or that died, have changed

  // Makes the folders.
  Status Ensure() const;

  bool operator==(const Paths&) const = default;
};

// Touches nothing on disk.
Paths NewPaths(std::string_view launcherDir);

// The configured log file, counted from the launcher's folder, or else the default one.
std::string ResolveLogPath(std::string_view launcherDir, const Config& config);

}  // namespace velqor::config

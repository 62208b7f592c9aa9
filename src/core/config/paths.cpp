#include "core/config/paths.h"

#include "base/buildinfo/buildinfo.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"

namespace velqor::config {

std::string_view BuildMode() { return buildinfo::Mode; }

bool ProductionBuild(std::string_view mode) { return text::EqualFold(text::Trim(mode), "production"); }

Status Paths::Ensure() const { return fsutil::EnsureDirs({Root, CacheDir, DownloadsDir, BackupsDir}); }

Paths NewPaths(std::string_view launcherDir) {
  const std::string root = path::Join(launcherDir, ProductionBuild() ? "zentrik" : "zentrik-dev");
  return {.LauncherDir = std::string(launcherDir),
          .Root = root,
          .ConfigFile = path::Join(root, "config.json"),
          .LogFile = path::Join(root, "zentrik.log"),
          .CacheDir = path::Join(root, "cache"),
          .DownloadsDir = path::Join(root, "downloads"),
          .BackupsDir = path::Join(root, "backups"),
          .InstalledIndexFile = path::Join(root, "cache", "installed.json"),
          .JournalDir = path::Join(root, "journal")};
}

std::string ResolveLogPath(std::string_view launcherDir, const Config& config) {
  return text::IsBlank(config.LogPath) ? NewPaths(launcherDir).LogFile : path::Resolve(launcherDir, config.LogPath);
}

}  // namespace velqor::config

// Showing folders and texts in the user's own programs. A text goes through a preview file in the cache that is named
// after its hash, so that opening it again makes no second file.

#include "app/app.h"
#include "app/runtime.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/game/shell.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

Status openPreview(const std::string& file, std::string_view text) {
  TRY(fsutil::AtomicWriteFile(file, text));
  return game::OpenFile(file);
}

Result<std::string> profileFolder(std::string_view launcherDir, const config::GameProfile& profile) {
  if (text::IsBlank(profile.Path)) return TRY(game::FindFor(launcherDir, profile.Game)).Dir;
  return path::Resolve(launcherDir, text::Trim(profile.Path));
}

}  // namespace

Status App::OpenProfileFolder(const config::GameProfile& profile) const {
  const std::string folder = TRY(profileFolder(LauncherDir(), profile));
  if (!TRY(files::Stat(folder)).IsDir()) return Errorf("not a directory: {}", folder);
  return game::OpenFolder(folder);
}

Status App::OpenLogsFolder() const { return game::OpenFolder(Paths().Root); }

Status App::OpenReadme(std::string_view markdown) const {
  const std::string name = fmt::format("README-{}.md", fsutil::HashBytes(markdown));
  return openPreview(path::Join(Paths().CacheDir, "readme", name), markdown);
}

Status App::OpenCatalogINI(const CatalogINI& ini) const {
  const std::string_view base = path::Base(ini.RelPath);
  const std::string name = fmt::format("{}.default.ini", text::TrimSuffix(base, path::Ext(base)));
  return openPreview(path::Join(Paths().CacheDir, "ini", fsutil::HashBytes(ini.Catalog), name), ini.Catalog);
}

}  // namespace velqor::app

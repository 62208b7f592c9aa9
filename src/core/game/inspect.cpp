/*
 * Inspects a game folder and reports the result as an Info. InspectFor chooses the Spec, makes the
 * folder absolute and finds the executable, and only these steps can fail. inspectLoader then
 * fills in the rest, where order matters: the loader DLL and the patch folder must be in the Info
 * before detectLoaderVersion runs, because it reads both from there. The INI is parsed once and
 * serves both the patch folder and the version.
 */
#include "core/game/inspect.h"

#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "core/game/loader_ini.h"
#include "core/manifest/ids.h"
#include "core/peversion/peversion.h"
#include "platform/files/files.h"
#include "platform/os/os.h"

namespace velqor::game {
namespace {

// A version file with more in it than this holds something else.
constexpr size_t MaxVersionFileText = 127;

Result<std::string> existingFolder(std::string_view dir) {
  if (text::IsBlank(dir)) return Errorf("{}: empty path", ErrInvalidGamePath);
  auto absolute = files::Abs(dir);
  if (!absolute) return Errorf("{}: {}", ErrInvalidGamePath, absolute.error().Text());
  if (!fsutil::IsDir(*absolute)) return Errorf("{}: {}", ErrInvalidGamePath, *absolute);
  return absolute;
}

LoaderINI readLoaderINI(const Spec& game, std::string_view gameDir) {
  // An INI that is missing or cannot be read counts as an empty one, so the defaults apply.
  return LoaderINI(files::ReadAll(path::Join(gameDir, game.LoaderINI)).value_or(""));
}

PatchFolder resolvePatchDir(const Spec& game, std::string_view gameDir, const LoaderINI& ini) {
  const std::string standard = path::Join(gameDir, game.LoaderName);
  const std::string_view setting = ini.PatchDir(game);
  if (setting.empty()) return {standard};

  // Variables are expanded before the path is resolved, so that a setting may begin with one that
  // holds an absolute path.
  const std::string configured = path::Resolve(gameDir, ExpandVariables(setting, os::Getenv));
  const auto absolute = files::Abs(configured);
  if (!absolute) return {standard, {fmt::format("invalid patch directory {}, using default", text::Quote(configured))}};
  // A failed comparison, as between two drives, counts as outside and leads to the default folder
  // with a warning. The game folder itself is accepted.
  if (fsutil::IsWithin(gameDir, *absolute).value_or(false)) return {*absolute};
  return {standard,
          {fmt::format("patch directory {} is outside the game folder, using default", text::Quote(*absolute))}};
}

bool isOurLoader(const std::string& dll) {
  const auto product = peversion::ReadStringFile(dll, "ProductName");
  return product && text::EqualFold(*product, LoaderProductName);
}

// Another tool may have put a DLL of one of the loader's names beside it, as wrappers of ddraw.dll do. Of several, the
// one that says that it is our loader is the loader; the order of the names decides only among the others.
void findLoaderDLL(Info& info) {
  std::vector<std::string> found;
  for (const std::string_view name : LoaderDLLNames) {
    if (auto dll = fsutil::FindFile(info.Dir, name)) found.push_back(*std::move(dll));
  }
  if (found.empty()) return;
  // A single DLL is taken as the loader without asking for its product name. With ddraw.dll and
  // winmm.dll both present, winmm.dll is chosen if only it carries our product name; if neither
  // does, ddraw.dll is, as the first in order.
  const auto ours = found.size() > 1 ? std::ranges::find_if(found, isOurLoader) : found.end();
  const std::string& loader = ours != found.end() ? *ours : found.front();
  // This looks at the first DLL found, not at the chosen loader. "version.dll" leads
  // LoaderDLLNames, so if it is present it is at the front, even when LoaderDLL names another.
  info.HasVersionDLL = text::EqualFold(path::Base(found.front()), "version.dll");
  info.LoaderDLL = path::Base(loader);
  info.LoaderDLLPath = loader;
}

// The sources are asked in order: the version resource of the DLL, three text files, and last the
// INI, whose answer may be empty.
std::string detectLoaderVersion(const Spec& game, const Info& info, const LoaderINI& ini) {
  if (!info.LoaderDLLPath.empty()) {
    if (const auto declared = peversion::ReadFile(info.LoaderDLLPath)) return *declared;
  }
  for (const std::string& file :
       {path::Join(info.Dir, std::string(game.LoaderName) + ".version"), path::Join(info.PatchDir, "loader.version"),
        path::Join(info.PatchDir, "version.txt")}) {
    const std::string content = files::ReadAll(file).value_or("");
    const std::string_view version = text::Trim(content);
    // The length is taken after trimming. A file that is blank or too long is passed over, and the
    // next one is tried.
    if (!version.empty() && version.size() <= MaxVersionFileText) return std::string(version);
  }
  return std::string(ini.LoaderVersion(game));
}

// Nothing that is missing or broken here makes the installation unusable.
void inspectLoader(const Spec& game, Info& info) {
  findLoaderDLL(info);
  info.HasLog = fsutil::FindFile(info.Dir, game.LoaderLog).has_value();

  const LoaderINI ini = readLoaderINI(game, info.Dir);
  PatchFolder folder = resolvePatchDir(game, info.Dir, ini);
  info.PatchDir = std::move(folder.Dir);
  info.Warnings = std::move(folder.Warnings);
  // The count stays 0 when the folder cannot be read, just as for a folder without modules.
  if (const auto modules = ListPatchFilesFor(info.PatchDir, game.Modules)) info.PatchFiles = std::ssize(*modules);
  info.LoaderVersion = detectLoaderVersion(game, info, ini);
}

}  // namespace

Result<Info> InspectFor(std::string_view gameID, std::string_view dir) {
  const Spec& game = SpecFor(gameID);
  const std::string gameDir = TRY(existingFolder(dir));
  const auto exePath = fsutil::FindFile(gameDir, game.ExeName);
  if (!exePath) return Errorf("{}: {} not found in {}", ErrInstallationNotFound, game.ExeName, gameDir);

  Info info{.Game = std::string(game.ID),
            .Dir = gameDir,
            .ExePath = *exePath,
            .ExeName = std::string(game.ExeName),
            .PatchSuffix = std::string(game.Modules.EnabledSuffix),
            .DisabledSuffix = std::string(game.Modules.DisabledSuffix),
            .INIPath = path::Join(gameDir, game.LoaderINI)};
  inspectLoader(game, info);
  return info;
}

Result<Info> Inspect(std::string_view dir) { return InspectFor(manifest::OrvikGame, dir); }

Result<Info> FindFor(std::string_view base, std::string_view gameID) {
  // Any failure in the subfolder, not only its absence, leads to `base`. When both fail, the
  // caller gets the error about `base`.
  if (auto inside = InspectFor(gameID, path::Join(base, SpecFor(gameID).DisplayName))) return inside;
  return InspectFor(gameID, base);
}

PatchFolder ResolvePatchDirFor(const Spec& game, std::string_view gameDir) {
  return resolvePatchDir(game, gameDir, readLoaderINI(game, gameDir));
}

Result<std::vector<std::string>> ListPatchFilesFor(std::string_view dir, const patches::Format& format) {
  // An unreadable folder is an error here, while an empty one gives an empty list. Nothing is
  // sorted below, so the order is that of ReadDir.
  const auto entries = TRY(files::ReadDir(dir));
  std::vector<std::string> modules;
  for (const files::DirEntry& entry : entries) {
    if (!entry.IsDir() && patches::FileStateFor(entry.Name, format)) modules.push_back(path::Join(dir, entry.Name));
  }
  return modules;
}

Result<std::vector<std::string>> ListPatchFiles(std::string_view dir) {
  return ListPatchFilesFor(dir, patches::QvpFormat);
}

Result<std::string> LauncherDirectory() {
  // A blank variable counts as unset. Whether the chosen folder exists is not checked.
  if (const std::string chosen = os::Getenv("ZENTRIK_APP_DIR"); !text::IsBlank(chosen)) {
    return files::Abs(text::Trim(chosen));
  }
  const std::string executable = TRY(os::ExecutablePath());
  // If the links cannot be resolved, the executable's path is used as it stands.
  return path::Dir(files::ResolveLinks(executable).value_or(executable));
}

}  // namespace velqor::game

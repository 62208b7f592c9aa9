#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/game/games.h"

namespace velqor::game {

inline constexpr NamedError ErrInvalidGamePath{"invalid game path"};
inline constexpr NamedError ErrInstallationNotFound{"ORVIK installation not found"};  // for either game

// An inspected installation. Its paths are absolute.
struct Info {
  std::string Game;
  std::string Dir;
  std::string ExePath;
  std::string ExeName;
  std::string PatchDir;
  std::string PatchSuffix;
  std::string DisabledSuffix;
  std::string INIPath;  // whether the file exists or not
  bool HasVersionDLL = false;
  bool HasLog = false;
  int32_t PatchFiles = 0;
  std::string LoaderVersion;  // these three are empty when none was found
  std::string LoaderDLL;
  std::string LoaderDLLPath;
  std::vector<std::string> Warnings;

  bool operator==(const Info&) const = default;
};

// Fails only without the folder or the game's executable. Inspect is for ORVIK.
Result<Info> InspectFor(std::string_view gameID, std::string_view dir);
Result<Info> Inspect(std::string_view dir);

// Looks in the game's own folder inside `base`, then in `base` itself.
Result<Info> FindFor(std::string_view base, std::string_view gameID);

struct PatchFolder {
  std::string Dir;
  std::vector<std::string> Warnings;
};

// The patch folder that the loader's INI names, unless that lies outside the game folder; else the default one.
PatchFolder ResolvePatchDirFor(const Spec& game, std::string_view gameDir);

// The sorted paths of the modules directly in a folder, enabled or not. ListPatchFiles knows only ORVIK's.
Result<std::vector<std::string>> ListPatchFilesFor(std::string_view dir, const patches::Format& format);
Result<std::vector<std::string>> ListPatchFiles(std::string_view dir);

// ZENTRIK_APP_DIR made absolute, or else the folder of the running executable with links resolved.
Result<std::string> LauncherDirectory();

}  // namespace velqor::game

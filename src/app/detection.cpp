/*
 * Looks for the active profile's game and puts the outcome into the state. DetectGame takes the
 * path from the profile, or from the general setting when there is none, and asks LocateGame for
 * the installation. Success brings a new patch manager; failure brings MissingGame's warning and
 * no manager.
 */
#include "app/detection.h"

#include "app/game_process.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/game/launch.h"

namespace velqor::app {

game::Info MissingGame(const config::Paths& paths, std::string_view gameID, std::string_view path, const Error& why) {
  const std::string name = text::Upper(gameID);
  if (text::IsBlank(path)) {
    return {.Warnings = {name + " was not found next to the launcher. Set the game path in Game Profiles."}};
  }
  return {.Dir = path::Resolve(paths.LauncherDir, path),
          .Warnings = {fmt::format("Configured game path is not a {} installation: {}", name, why)}};
}

Result<game::Info> LocateGame(const config::Paths& paths, std::string_view gameID, std::string_view path) {
  if (text::IsBlank(path)) return game::FindFor(paths.LauncherDir, gameID);
  return game::InspectFor(gameID, path::Resolve(paths.LauncherDir, path));
}

std::shared_ptr<patches::Manager> NewManager(const Runtime& runtime, const game::Info& game) {
  return patches::NewManagerForFormat(game.PatchDir, game.Dir, runtime.Paths.InstalledIndexFile,
                                      patches::FormatOf(game.PatchSuffix), ProbeFor(game), runtime.Log);
}

void DetectGame(Runtime& runtime, State& state) {
  const std::string gameID = state.Config.ActiveGame();
  const auto profile = state.Config.ActiveProfile();
  const std::string& path = profile ? profile->Path : state.Config.GamePath;
  const auto found = LocateGame(runtime.Paths, gameID, path);
  const auto running = found ? game::IsRunningInfo(*found) : false;

  state.SetGame(found ? *found : MissingGame(runtime.Paths, gameID, path, found.error()));
  // The manager is replaced even when the folder is the same, so a monitor's look that began
  // before this is recognised by its old manager and dropped.
  state.Manager = found ? NewManager(runtime, *found) : nullptr;
  // A failed look counts as not running here, and GameError tells why. Without a game there is no
  // look and no such error.
  state.GameRunning = running.value_or(false);
  state.GameError = running ? "" : running.error().Text();
  if (found) return runtime.Log->Info("game detected: {} (patches: {})", found->Dir, found->PatchDir);
  runtime.Log->Warn("game not detected: [{}]", text::Join(state.Game.Warnings, " "));
}

}  // namespace velqor::app

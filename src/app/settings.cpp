// Saving a changed configuration, and applying it to the running application.

#include <utility>

#include "app/app.h"
#include "app/config_file.h"
#include "app/detection.h"
#include "app/profiles.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "app/update_check.h"
#include "base/text/text.h"
#include "core/game/launch.h"

namespace velqor::app {
namespace {

// A valid configuration, with the game that it leads to.
struct Settings {
  config::Config Config;
  game::Info Game;
  bool GameFound = false;
  bool GameRunning = false;
};

// Puts the detected folder in the place of whatever the user typed.
void storeGameDir(config::Config& config, const std::string& dir) {
  config.GamePath = dir;
  for (config::GameProfile& profile : config.Profiles) {
    if (text::EqualFold(profile.ID, config.ActiveProfileID)) profile.Path = dir;
  }
}

// A path that the user gave must lead to the game; without one, the game may be missing.
Result<Settings> examine(const config::Paths& paths, config::Config config) {
  config.Normalize();
  TRY(config.Validate());
  const bool pathGiven = !text::IsBlank(config.GamePath);
  const auto found = LocateGame(paths, config.ActiveGame(), config.GamePath);
  if (!found && !pathGiven) {
    return Settings{config, {.Warnings = {text::Upper(config.ActiveGame()) + " was not found next to the launcher."}}};
  }
  const game::Info game = TRY(found, "game path");
  const bool running = TRY(game::IsRunningInfo(game), "check running game");
  if (pathGiven) storeGameDir(config, game.Dir);
  return Settings{config, game, true, running};
}

bool movesFolders(const State& state, const Settings& next) {
  return state.Config.ActiveGame() != next.Config.ActiveGame() || state.GameFound() != next.GameFound ||
         !text::EqualFold(state.Config.GamePath, next.Config.GamePath) ||
         !text::EqualFold(state.Game.Dir, next.Game.Dir) || !text::EqualFold(state.Game.PatchDir, next.Game.PatchDir);
}

void switchCatalog(Runtime& runtime, State& state) {
  state.Catalog = {};
  state.CheckState = UpdateCheckState::Idle;
  state.CheckMessage.clear();
  LoadCachedCatalog(runtime, state);
}

void switchFolders(Runtime& runtime, State& state, bool gameFound) {
  state.LaunchedAt.reset();
  state.Manager = gameFound ? NewManager(runtime, state.Game) : nullptr;
  ForgetInstalled(state);
}

// Tells whether the patch folder has to be scanned again.
Result<bool> apply(Runtime& runtime, State& state, Settings next) {
  if (state.Task.Active) return ErrWaitForTask;
  const bool foldersChanged = movesFolders(state, next);
  const bool catalogChanged =
      state.Config.ManifestURL != next.Config.ManifestURL || state.Config.UpdateChannel != next.Config.UpdateChannel;
  next.Config.SkippedLauncherVersion = state.Config.SkippedLauncherVersion;
  const bool keptACopy = TRY(CommitConfig(runtime, state, std::move(next.Config)));

  state.SetGame(std::move(next.Game));
  NoteMovedHere(runtime, state);
  state.GameRunning = next.GameRunning;
  state.GameError.clear();
  if (catalogChanged || !state.Config.NetworkEnabled) state.Launcher = {};
  if (foldersChanged) switchFolders(runtime, state, next.GameFound);
  if (catalogChanged) switchCatalog(runtime, state);
  RebuildRows(runtime, state);
  // Where the player's unreadable file was kept matters more, and stays on the message line.
  if (!keptACopy) state.Say(MessageKind::Success, "Settings saved.");
  return foldersChanged;
}

// Lets `edit` change a copy of the configuration in force, then saves and applies that.
Status changeSettings(Runtime& runtime, const std::function<Status(config::Config&)>& edit) {
  const std::lock_guard operation(runtime.Operation);
  config::Config edited = runtime.State.Read()->Config;
  TRY(edit(edited));
  const Settings next = TRY(examine(runtime.Paths, std::move(edited)));

  const std::string logPath = config::ResolveLogPath(runtime.Paths.LauncherDir, next.Config);
  const bool logMoves = logPath != runtime.Log->Path();
  if (logMoves) TRY(logging::New(logPath).Outcome, "log file");

  const bool foldersChanged = TRY(apply(runtime, *runtime.State.Write(), next));
  if (logMoves) TRY(runtime.Log->Reopen(logPath), "settings saved, but log file could not be opened");
  runtime.Log->Info("settings saved: game={} channel={}", text::Quote(next.Config.GamePath), next.Config.UpdateChannel);
  if (!foldersChanged) return {};
  // What waits in the folder switched to comes into view as at the start: what can be taken back now is, and while
  // another launcher holds the claim, the journals say what waits there.
  RetryWaitingChanges(runtime);
  StartScan(runtime, *runtime.State.Write());
  return {};
}

}  // namespace

Status App::SaveSettings(config::Config settings) {
  return changeSettings(*runtime_, [&](config::Config& config) {
    config = std::move(settings);
    return Status{};
  });
}

Status App::SelectProfile(std::string_view id) {
  return changeSettings(*runtime_, [&](config::Config& config) { return profiles::Select(config, id); });
}

Status App::SaveProfile(config::GameProfile profile) {
  return changeSettings(*runtime_, [&](config::Config& config) { return profiles::Put(config, std::move(profile)); });
}

Result<config::GameProfile> App::CreateProfile(std::string_view name) {
  config::GameProfile created;
  TRY(changeSettings(*runtime_, [&](config::Config& config) {
    created = profiles::Create(config, name);
    return Status{};
  }));
  return created;
}

Status App::DeleteProfile(std::string_view id) {
  return changeSettings(*runtime_, [&](config::Config& config) { return profiles::Delete(config, id); });
}

}  // namespace velqor::app

// Saving a changed configuration, and applying it to the running application.

#include <utility>

#include "app/app.h"
#include "app/config_file.h"
#include "app/detection.h"
#include "app/profiles.h"
#include "app/scans.h"
#include "app/settings.h"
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

// The game that a configuration leads to, and the folder that it names for it.
std::pair<std::string, std::string> gameOf(config::Config config) {
  config.Normalize();
  return {config.ActiveGame(), config.GamePath};
}

// A path that the player gave must lead to the game. Without one the game may be missing, and so may that of a path
// that the change did not touch, such as one on a drive that is away while the player switches the language.
Result<Settings> examine(const config::Paths& paths, config::Config config, bool gameChosen) {
  config.Normalize();
  TRY(config.Validate());
  const std::string gameID = config.ActiveGame();
  const bool pathGiven = !text::IsBlank(config.GamePath);
  const auto found = LocateGame(paths, gameID, config.GamePath);
  if (!found && !pathGiven) {
    return Settings{config, {.Warnings = {text::Upper(gameID) + " was not found next to the launcher."}}};
  }
  if (!found && !gameChosen) return Settings{config, MissingGame(paths, gameID, config.GamePath, found.error())};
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
Result<bool> apply(Runtime& runtime, State& state, const StoredConfig& stored, Settings next,
                   std::optional<std::string_view> done) {
  if (state.Task.Active) return ErrWaitForTask;
  const bool foldersChanged = movesFolders(state, next);
  const bool catalogChanged =
      state.Config.ManifestURL != next.Config.ManifestURL || state.Config.UpdateChannel != next.Config.UpdateChannel;
  const bool keptACopy = TRY(CommitConfig(runtime, state, stored, std::move(next.Config)));

  state.SetGame(std::move(next.Game));
  NoteMovedHere(runtime, state);
  state.GameRunning = next.GameRunning;
  state.GameError.clear();
  if (catalogChanged || !state.Config.NetworkEnabled) state.Launcher = {};
  if (foldersChanged) switchFolders(runtime, state, next.GameFound);
  if (catalogChanged) switchCatalog(runtime, state);
  RebuildRows(runtime, state);
  // Where the player's unreadable file was kept matters more, and stays on the message line.
  if (!keptACopy && done) state.Say(MessageKind::Success, std::string(*done));
  return foldersChanged;
}

Status changeOnce(Runtime& runtime, const ConfigEdit& edit, std::optional<std::string_view> done) {
  const StoredConfig stored = TRY(ReadStoredConfig(runtime.Paths), "save config");
  const config::Config base = SaveBase(*runtime.State.Read(), stored);
  config::Config edited = base;
  TRY(edit(edited));
  const bool gameChosen = gameOf(base) != gameOf(edited);
  const Settings next = TRY(examine(runtime.Paths, std::move(edited), gameChosen));

  const std::string logPath = config::ResolveLogPath(runtime.Paths.LauncherDir, next.Config);
  const bool logMoves = logPath != runtime.Log->Path();
  if (logMoves) TRY(logging::New(logPath).Outcome, "log file");

  const bool foldersChanged = TRY(apply(runtime, *runtime.State.Write(), stored, next, done));
  if (logMoves) TRY(runtime.Log->Reopen(logPath), "settings saved, but log file could not be opened");
  runtime.Log->Info("settings saved: game={} channel={}", text::Quote(next.Config.GamePath), next.Config.UpdateChannel);
  if (!foldersChanged) return {};
  // What waits in the folder switched to comes into view as at the start: what can be taken back now is, and while
  // another launcher holds the claim, the journals say what waits there.
  RetryWaitingChanges(runtime);
  StartScan(runtime, *runtime.State.Write());
  return {};
}

constexpr std::string_view SettingsSaved = "Settings saved.";

// What the player changed on a whole configuration, from the one that the window showed: the rest stays as the file
// has it. The catalog address follows the game, and the skipped launcher version is never the caller's to set.
void takeChanges(config::Config& stored, const config::Config& shown, const config::Config& edited) {
  const auto take = [&](auto member) {
    if (edited.*member != shown.*member) stored.*member = edited.*member;
  };
  take(&config::Config::SchemaVersion);
  take(&config::Config::GamePath);
  take(&config::Config::Profiles);
  take(&config::Config::ActiveProfileID);
  take(&config::Config::NetworkEnabled);
  take(&config::Config::NetworkSetupPending);
  take(&config::Config::CheckUpdatesOnStartup);
  take(&config::Config::UpdateChannel);
  take(&config::Config::LogPath);
  take(&config::Config::Language);
}

}  // namespace

Status ChangeSettings(Runtime& runtime, const ConfigEdit& edit, std::optional<std::string_view> done) {
  // Far more than two launchers that save at the same moment need.
  constexpr int Tries = 5;
  const std::lock_guard operation(runtime.Operation);
  for (int tries = 1;; ++tries) {
    const Status changed = changeOnce(runtime, edit, done);
    if (!changed.Is(ErrConfigChangedMeanwhile) || tries == Tries) return changed;
  }
}

Status App::SaveSettings(config::Config settings) {
  return ChangeSettings(
      *runtime_,
      [&](config::Config& config) {
        takeChanges(config, runtime_->State.Read()->Config, settings);
        return Status{};
      },
      SettingsSaved);
}

Status App::SelectProfile(std::string_view id) {
  return ChangeSettings(*runtime_, [&](config::Config& config) { return profiles::Select(config, id); }, SettingsSaved);
}

Status App::SaveProfile(config::GameProfile profile) {
  return ChangeSettings(
      *runtime_, [&](config::Config& config) { return profiles::Put(config, profile); }, SettingsSaved);
}

// The id is free in the file as it is when the profile is made.
Result<config::GameProfile> App::CreateProfile(std::string_view name) {
  config::GameProfile created;
  TRY(ChangeSettings(
      *runtime_,
      [&](config::Config& config) {
        created = profiles::Create(config, name);
        return Status{};
      },
      SettingsSaved));
  return created;
}

Status App::DeleteProfile(std::string_view id) {
  return ChangeSettings(*runtime_, [&](config::Config& config) { return profiles::Delete(config, id); }, SettingsSaved);
}

}  // namespace velqor::app

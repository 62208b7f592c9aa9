#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/patch_view.h"
#include "base/calendar/calendar.h"
#include "core/config/config.h"
#include "update/updater/launcher_release.h"
#include "update/updater/progress.h"

namespace velqor::app {

enum class MessageKind { None, Info, Success, Error };

// None is the launcher's state while no check has looked for a release.
enum class UpdateCheckState { None, Idle, Cached, Checking, OK, Failed };

enum class LoaderStatus { Unavailable, UnknownVersion, UpdateAvailable, UpToDate, CutShort };
enum class LoaderAction { None, Update };

struct GameState {
  bool Found = false;
  bool Running = false;
  std::string Dir;
  std::string PatchDir;
  std::string ExePath;
  std::string LoaderVersion;
  std::string LoaderDLL;
  std::string RunningError;  // why the last look for the game's process failed
  std::vector<std::string> Warnings;
};

// The installed patch loader beside the one that the catalog offers.
struct LoaderView {
  std::string InstalledVersion;
  std::string AvailableVersion;
  std::string DLL;
  LoaderStatus Status = LoaderStatus::Unavailable;
  LoaderAction Action = LoaderAction::None;
  bool HasUpdate = false;
  std::string ChangelogURL;
  ReleaseHistory Changelog;
  std::shared_ptr<const std::string> Readme;  // Markdown; none when the catalog's is blank
  std::vector<std::string> INIPaths;
};

// A change to a game folder that a launcher left cut short, and that could not be taken back yet. Until it is, that
// folder is not changed, and the game is not launched from it.
struct WaitingChange {
  enum class Kind { Unknown, Install, Rollback, LoaderInstall, INIWrite };

  Kind Operation = Kind::Unknown;  // unknown when its journal could not be read
  std::string Subject;             // the patch's id, or the INI file's path
  std::string GameDir;             // empty when the journal could not be read: then it may be of any game folder
  bool Here = false;               // of the active game folder, or of one that cannot be told
  std::string Why;                 // a sentence for the player, which says what they can do

  bool operator==(const WaitingChange&) const = default;
};

// What the last check learnt about launcher releases.
struct LauncherUpdate {
  UpdateCheckState State = UpdateCheckState::None;
  updater::LauncherRelease Release;  // without a version when there is no newer one
  std::string Error;
};

// The one background task.
struct TaskState {
  static constexpr double Indeterminate = -1;

  bool Active = false;
  bool Mutating = false;  // it changes files of the game or the launcher
  bool Cancellable = false;
  std::string Label;
  std::optional<updater::Stage> Stage;  // none until the first report
  std::string Detail;
  double Progress = 0;  // from 0 to 1, or Indeterminate
};

// The application's state at one revision. It never changes, and costs the same however many patches there are.
struct Snapshot {
  config::Config Config;
  GameState Game;
  LoaderView Loader;
  std::shared_ptr<const PatchList> Patches = std::make_shared<const PatchList>();  // a new pointer whenever rows change
  calendar::Time CatalogFetched;
  size_t CatalogCount = 0;  // of all channels
  UpdateCheckState CheckState = UpdateCheckState::Idle;
  std::string CheckMessage;
  LauncherUpdate Launcher;
  bool RestartPending = false;         // the launcher is being replaced: the interface must end
  std::vector<WaitingChange> Waiting;  // the newest first
  std::string ChangesRefused;          // why no game folder can be changed now, as when the claim cannot be taken
  TaskState Task;
  std::string Message;
  app::MessageKind MessageKind = app::MessageKind::None;
  uint64_t Revision = 0;

  // What the player must see until it ends, whatever the message line says.
  bool HoldsChangesBack() const { return !Waiting.empty() || !ChangesRefused.empty(); }
};

}  // namespace velqor::app

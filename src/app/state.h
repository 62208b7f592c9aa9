#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/rows.h"
#include "app/snapshot.h"
#include "base/cancel/context.h"
#include "core/patches/manager.h"
#include "update/updater/journal_lines.h"
#include "update/updater/operations.h"

namespace velqor::app {

inline constexpr NamedError ErrGameNotConfigured{"ORVIK installation is not configured"};  // for either game
inline constexpr NamedError ErrNoCatalog{"update catalog is not available"};
inline constexpr NamedError ErrNotInChannel{"patch is not present in the selected update channel"};
inline constexpr NamedError ErrNotInstalled{"patch is not installed"};
inline constexpr NamedError ErrNetworkDisabled{"network update checks are disabled in Settings"};
inline constexpr NamedError ErrChangeWaits{
    "A change to the game folder was cut short and has not been put back yet, so the game is not started.\nDo what "
    "the red strip above the status bar says, then try again."};

struct LoadedCatalog {
  std::shared_ptr<const manifest::Manifest> Manifest;  // null while there is none
  calendar::Time Fetched;
  updater::CatalogSource Source;
};

// The patch folder as it was when a scan was asked for. The scan's result counts only while that is still current.
struct ScanTicket {
  std::shared_ptr<patches::Manager> Manager;
  uint64_t Epoch = 0;

  bool operator==(const ScanTicket&) const = default;
};

struct ScannedDisk;  // app/scans.h

// All that can change about the application. A function that takes a State is called with the state's lock held.
struct State {
  config::Config Config;
  bool ConfigUnloaded = false;              // the file failed to load at the start, and has not been saved over since
  std::optional<std::string> UnreadConfig;  // what it held then, when it could be read at all

  game::Info Game;                            // without a game: at most a folder and warnings
  std::shared_ptr<patches::Manager> Manager;  // null without a game
  bool GameRunning = false;
  std::string GameError;
  std::optional<std::chrono::steady_clock::time_point> LaunchedAt;

  std::vector<patches::Patch> Installed;
  std::shared_ptr<const ScannedDisk> Scanned;  // what the scan behind Installed saw besides; none before the first
  std::shared_ptr<const PatchList> Rows = std::make_shared<const PatchList>();
  uint64_t ScanEpoch = 0;  // raised whenever the launcher itself changes patch files or their folder
  std::optional<ScanTicket> QueuedScan;

  LoadedCatalog Catalog;
  UpdateCheckState CheckState = UpdateCheckState::Idle;
  std::string CheckMessage;
  LauncherUpdate Launcher;
  bool RestartPending = false;

  TaskState Task;
  std::optional<cancel::Source> TaskCancel;

  // What launchers left cut short and could not be taken back yet, the newest first, with what its journal says of it.
  struct HeldChange {
    WaitingChange Shown;
    updater::JournalHeader Change;
    bool ForGame = false;  // it waits only for the game of its folder to close, and is then put back without the player
  };
  std::vector<HeldChange> Waiting;

  CutShortChanges CutShort;    // those of the waiting changes that are in the game folder
  std::string ChangesRefused;  // why the last try could not take the claim for a cause of its own; empty once it could

  std::string Message;
  app::MessageKind MessageKind = app::MessageKind::None;
  bool MessageWaits = false;  // the player has to read it first: only what they do next takes its place
  uint64_t Revision = 0;

  bool GameFound() const { return Manager != nullptr; }
  ScanTicket CurrentScan() const { return {Manager, ScanEpoch}; }
  RowContext Context() const { return {Config, Game, Catalog.Manifest, CutShort}; }

  // Also tells which of the waiting changes are in its folder.
  void SetGame(game::Info game);
  // Tells whether that changes which patches wait, so that the rows have to be built again. Which of them are in the
  // game folder is worked out anew, for another folder may have been put in its place.
  bool SetWaiting(std::vector<HeldChange> waiting);
  // Fails while the game folder has a change that waits.
  Status CheckNoChangeWaits() const;

  // The entry of the selected channel that stands behind a row.
  Result<const manifest::Patch*> CatalogEntry(std::string_view id) const;

  app::Snapshot Snapshot() const;

  // Every change that a snapshot would show ends with one of these.
  void Bump() { ++Revision; }

  // For what the player did, or what came of it.
  void Say(app::MessageKind kind, std::string message);
  // The same, for a message that has to stay until the player does something else.
  void Insist(app::MessageKind kind, std::string message);
  // For work that the player did not just ask for, such as a scan: it leaves a message that waits for them in place.
  void Report(app::MessageKind kind, std::string message);
};

}  // namespace velqor::app

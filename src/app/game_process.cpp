#include "app/game_process.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "base/text/text.h"
#include "core/game/launch.h"
#include "update/updater/change_claim.h"

namespace velqor::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds MonitorPeriod{1};

// For this long after its launch the game counts as running, even when no process is seen.
constexpr std::chrono::seconds LaunchGracePeriod{4};

void markRunning(Runtime& runtime) {
  const auto state = runtime.State.Write();
  if (!std::exchange(state->GameRunning, true)) state->Bump();
}

// What the monitor knew before it looked.
struct Watch {
  game::Info Game;
  std::shared_ptr<patches::Manager> Manager;
  std::optional<Clock::time_point> LaunchedAt;
  bool WasRunning = false;
};

Watch watchOf(const State& state) { return {state.Game, state.Manager, state.LaunchedAt, state.GameRunning}; }

// A look that cannot read the process list tells nothing of the game, which stays as it was last seen.
void applyProbe(State& state, const Watch& watch, const Result<bool>& seen) {
  // An older look must not undo a launch, nor speak for another game.
  if (state.Manager != watch.Manager || state.LaunchedAt != watch.LaunchedAt) return;
  const bool starting = watch.LaunchedAt && Clock::now() - *watch.LaunchedAt < LaunchGracePeriod;
  const bool running = seen ? *seen || starting : state.GameRunning;
  const std::string error = seen ? "" : seen.error().Text();
  if (running == state.GameRunning && error == state.GameError) return;

  state.GameRunning = running;
  state.GameError = error;
  state.Bump();
  if (watch.WasRunning && !running) state.Report(MessageKind::Info, "Game has exited.");
}

// The folders of the changes that wait only for their game to close. A task may hold the claim, and its end is another
// moment to try.
std::vector<std::string> waitingForTheirGame(const State& state) {
  std::vector<std::string> dirs;
  if (state.Task.Active) return dirs;
  for (const State::HeldChange& held : state.Waiting) {
    if (held.ForGame) dirs.push_back(held.Change.GameDir);
  }
  return dirs;
}

bool gameClosedIn(const std::string& dir) {
  const Result<bool> runs = game::RunsIn(dir);
  return runs && !*runs;
}

// What waits for its game is put back once that game has closed, in whichever folder, as the player was told. So it
// follows the state, not the moment of the exit: a task may run then, or another window hold the claim, or the game
// close before the first look. Each look tries again until the change is put back, or waits for another cause, which
// its sentence then tells.
void putBackWhatWaitedForItsGame(Runtime& runtime) {
  const std::vector<std::string> dirs = waitingForTheirGame(*runtime.State.Read());
  if (std::ranges::none_of(dirs, gameClosedIn)) return;
  const std::unique_lock operation(runtime.Operation, std::try_to_lock);
  if (!operation.owns_lock()) return;  // the next look comes soon
  if (RetryWaitingChanges(runtime, Retry::Unasked)) StartScan(runtime, *runtime.State.Write());
}

Result<game::Info> launchableGame(const State& state) {
  if (!state.GameFound()) return Errorf("{}: configure the game path in Settings", game::ErrInstallationNotFound);
  if (state.GameRunning) return game::ErrGameRunning;
  if (state.Task.Mutating) return ErrWaitForTask;
  return state.Game;
}

// Keeps other launchers from changing the game folder until the game runs. A launcher of this data folder may have died
// in a change since the last one here, so what launchers that died left is taken back first, as a change does; the game
// would start on files that are half one version and half another. Another launcher may hold the data folder's claim
// while it changes some other game folder, or the claim may not be taken at all: then the folder's own claim will do,
// once the journals say that no change waits there.
Result<std::shared_ptr<const void>> holdForLaunch(Runtime& runtime, const std::string& gameDir, Recovered& told) {
  auto claimed = ClaimForChange(runtime, gameDir);
  if (claimed) {
    told = claimed->Told;
    return std::shared_ptr<const void>(claimed->Claim);
  }
  if (claimed.Is(ErrChangeWaits)) return ErrChangeWaits;
  if (claimed.Is(updater::ErrGameFolderAway)) return claimed.error();
  auto folder = std::make_shared<const updater::GameFolderClaim>(TRY(updater::GameFolderClaim::Take(gameDir)));
  // Held, it keeps every launcher from changing the folder, so the journals that name it are dead ones.
  if (claimed.Is(updater::ErrChangesClaimed)) NoteClaimedElsewhere(runtime, *runtime.State.Write(), gameDir);
  TRY(runtime.State.Read()->CheckNoChangeWaits());
  return std::shared_ptr<const void>(std::move(folder));
}

}  // namespace

patches::GameRunningProbe ProbeFor(game::Info game) {
  return [game = std::move(game)] { return game::IsRunningInfo(game); };
}

Status RequireGameStopped(Runtime& runtime, const game::Info& game) {
  Status stopped = patches::CheckGameStopped(ProbeFor(game));
  if (stopped.Is(patches::ErrPatchesLocked)) markRunning(runtime);
  return stopped;
}

void MonitorGame(Runtime& runtime) {
  while (runtime.Root.Get().Sleep(MonitorPeriod)) {
    const Watch watch = watchOf(*runtime.State.Read());
    if (watch.Manager) applyProbe(*runtime.State.Write(), watch, game::IsRunningInfo(watch.Game));
    putBackWhatWaitedForItsGame(runtime);
  }
}

Status App::LaunchGame() {
  const std::lock_guard operation(runtime_->Operation);
  const game::Info game = TRY(NoteRefusal(*runtime_->Log, "launch", launchableGame(*runtime_->State.Read())));
  // Held until the game runs, so that another launcher which takes it next sees the game.
  Recovered told;
  const auto claim = TRY(NoteRefusal(*runtime_->Log, "launch", holdForLaunch(*runtime_, game.Dir, told)));
  if (!told.Lines.empty()) StartScan(*runtime_, *runtime_->State.Write());
  const auto processID = game::Launch(game);
  if (!processID) {
    if (processID.Is(game::ErrGameRunning)) markRunning(*runtime_);
    runtime_->Log->Error("launch {}: {}", game.Game, processID.error());
    told.Say(*runtime_->State.Write(), MessageKind::Error, "Cannot launch game: " + processID.error().Text());
    return processID.error();
  }
  runtime_->Log->Info("launched {}: pid={}", game.Game, *processID);

  const auto state = runtime_->State.Write();
  state->GameRunning = true;
  state->LaunchedAt = Clock::now();
  told.Say(*state, MessageKind::Success, fmt::format("{} started (PID {}).", text::Upper(game.Game), *processID));
  return {};
}

}  // namespace velqor::app

#include "app/tasks.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/scans.h"

namespace velqor::app {
namespace {

// After a handoff the launcher update stays on as the task, so that nothing else happens before the process ends.
void finishTask(State& state) {
  state.TaskCancel.reset();
  state.Task.Cancellable = false;
  if (!state.RestartPending) state.Task = {};
  state.Bump();
}

Status startTask(Runtime& runtime, State& state, std::string label, bool mutating,
                 std::function<Conclusion(const cancel::Context&)> work) {
  if (state.RestartPending) return Errorf("the launcher is restarting");
  if (state.Task.Active) return ErrTaskRunning;
  state.Task = {.Active = true,
                .Mutating = mutating,
                .Cancellable = true,
                .Label = std::move(label),
                .Progress = TaskState::Indeterminate};
  state.TaskCancel.emplace(runtime.Root.Get());
  state.Bump();

  runtime.Workers.Start([&runtime, context = state.TaskCancel->Get(), work = std::move(work)] {
    const Conclusion conclude = work(context);
    const auto state = runtime.State.Write();
    if (conclude) conclude(*state);
    finishTask(*state);
  });
  return {};
}

Conclusion say(MessageKind kind, std::string message) {
  return [kind, message = std::move(message)](State& state) { state.Say(kind, message); };
}

WaitingChange::Kind kindOf(std::string_view operation) {
  using enum WaitingChange::Kind;
  if (operation == updater::InstallOperation) return Install;
  if (operation == updater::RollbackOperation) return Rollback;
  if (operation == updater::LoaderInstallOperation) return LoaderInstall;
  if (operation == updater::INIOperation) return INIWrite;
  return Unknown;
}

State::HeldChange waitingOf(const updater::JournalHeader& change, std::string why, bool forGame = false) {
  return {.Shown = {.Operation = kindOf(change.Operation),
                    .Subject = change.Subject,
                    .GameDir = change.GameDir,
                    .Why = std::move(why)},
          .Change = change,
          .ForGame = forGame};
}

bool waitsForGame(const updater::Recovery& recovery) {
  return recovery.Blocked && recovery.Blocked->Is(updater::ErrWaitsForGame);
}

void setWaiting(Runtime& runtime, State& state, std::vector<State::HeldChange> waiting) {
  if (state.SetWaiting(std::move(waiting))) RebuildRows(runtime, state);
}

// Changes that could not be undone stay in the journal, and are tried again by each change to that folder.
Conclusion reportFailure(Runtime& runtime, const Change& change, const Error& error) {
  if (IsCancellation(error)) return say(MessageKind::Info, std::string(change.Cancelled));
  runtime.Log->Error("{}: {}", change.LogName, error);
  return [&runtime, change, error, message = fmt::format("{}: {}", change.Failed, error)](State& state) {
    NoteFailedUndo(runtime, state, change.Journal, error);
    state.Say(MessageKind::Error, message);
  };
}

}  // namespace

void Recovered::Say(State& state, MessageKind kind, const std::string& outcome) const {
  if (Lines.empty()) {
    if (!outcome.empty()) state.Say(kind, outcome);
    return;
  }
  state.Insist(outcome.empty() ? MessageKind::Info : kind, outcome.empty() ? Lines : Lines + "\n" + outcome);
}

Recovered TellRecoveries(Runtime& runtime, State& state, const std::vector<updater::Recovery>& recoveries) {
  Recovered told;
  std::vector<State::HeldChange> waiting;
  for (const updater::Recovery& recovery : recoveries) {
    const std::string message = recovery.Message();
    if (!recovery.Settled()) {
      waiting.push_back(waitingOf(recovery.Operation, message, waitsForGame(recovery)));
    } else if (!message.empty()) {
      told.Lines += (told.Lines.empty() ? "" : "\n") + message;
    }
  }
  setWaiting(runtime, state, std::move(waiting));
  // They were taken back with the claim, which can be taken again.
  if (!std::exchange(state.ChangesRefused, "").empty()) state.Bump();
  return told;
}

void NoteFailedUndo(Runtime& runtime, State& state, const updater::JournalHeader& change, const Error& error) {
  if (!error.Is(updater::ErrUndoFailed) || change.GameDir.empty()) return;
  std::vector<State::HeldChange> waiting{waitingOf(change, updater::UndoFailedMessage(change, {&error, 1}))};
  waiting.insert(waiting.end(), state.Waiting.begin(), state.Waiting.end());
  setWaiting(runtime, state, std::move(waiting));
}

void NoteUnclaimed(Runtime& runtime, State& state, const Error& why) {
  state.ChangesRefused = why.Text();
  std::vector<State::HeldChange> waiting;
  for (const updater::CutShortChange& change : runtime.Updater.CutShortChanges(state.Game.Dir)) {
    waiting.push_back(waitingOf(change.Operation, why.Text()));
  }
  setWaiting(runtime, state, std::move(waiting));
}

void NoteClaimedElsewhere(Runtime& runtime, State& state, std::string_view gameDir) {
  const updater::GameFolderKey folder(gameDir);
  std::vector<State::HeldChange> waiting;
  for (const updater::CutShortChange& change : runtime.Updater.CutShortChanges(gameDir)) {
    if (!updater::Concerns(change.Operation, folder)) continue;
    const Error why = change.Moved.value_or(updater::ErrChangesClaimed);
    waiting.push_back(waitingOf(change.Operation, why.Text()));
  }
  for (const State::HeldChange& held : state.Waiting) {
    if (!updater::Concerns(held.Change, folder)) waiting.push_back(held);
  }
  setWaiting(runtime, state, std::move(waiting));
}

void NoteWhatWaitsHere(Runtime& runtime, State& state) {
  if (!state.GameFound()) return;
  const auto folder = updater::GameFolderClaim::Take(state.Game.Dir);
  if (folder) NoteClaimedElsewhere(runtime, state, state.Game.Dir);
}

void NoteMovedHere(Runtime& runtime, State& state) {
  if (!state.GameFound()) return;
  std::vector<State::HeldChange> waiting = state.Waiting;
  for (const updater::CutShortChange& change : runtime.Updater.CutShortChanges(state.Game.Dir)) {
    const bool known = std::ranges::any_of(waiting, [&](const State::HeldChange& held) {
      return held.Change.GameDir == change.Operation.GameDir && held.Change.Subject == change.Operation.Subject;
    });
    if (change.Moved && !known) waiting.push_back(waitingOf(change.Operation, change.Moved->Text()));
  }
  setWaiting(runtime, state, std::move(waiting));
}

Result<Claimed> ClaimForChange(Runtime& runtime, std::string_view gameDir, Telling telling) {
  auto claimed = runtime.Updater.ClaimChanges(gameDir);
  const auto state = runtime.State.Write();
  if (!claimed) {
    // A folder that is not there holds up no other, and another launcher's claim ends when it has finished.
    if (!claimed.Is(updater::ErrChangesClaimed) && !claimed.Is(updater::ErrGameFolderAway)) {
      NoteUnclaimed(runtime, *state, claimed.error());
    }
    return claimed.error();
  }
  const Recovered told = TellRecoveries(runtime, *state, claimed->Recovered);
  if (const Status ready = claimed->Ready(); !ready) {
    told.Say(*state, MessageKind::Info, "");
    // Its recovery may have put back some of the folder's files, though not all.
    if (!claimed->Recovered.empty()) StartScan(runtime, *state);
    return ready.error().Marked(ErrChangeWaits);
  }
  if (telling == Telling::WithTheOutcome) return Claimed{std::move(claimed->Claim), told};
  told.Say(*state, MessageKind::Info, "");
  return Claimed{std::move(claimed->Claim), {}};
}

bool RetryWaitingChanges(Runtime& runtime, Retry retry) {
  // The folder to claim besides the data folder's: the game's, or none without a game.
  const auto gameDir = [&runtime]() -> std::optional<std::string> {
    const auto state = runtime.State.Read();
    if (state->Task.Active) return std::nullopt;
    return state->GameFound() ? state->Game.Dir : "";
  }();
  if (!gameDir) return false;
  auto claimed = ClaimForChange(runtime, *gameDir, Telling::Now);
  // What waits elsewhere, or for a folder that has been moved back to its place, can be put back all the same.
  if (claimed.Is(updater::ErrGameFolderAway)) claimed = ClaimForChange(runtime, "", Telling::Now);
  // This window may not have heard of what a launcher that died left here while another one held the claim.
  if (claimed.Is(updater::ErrChangesClaimed) && retry == Retry::Asked) {
    NoteWhatWaitsHere(runtime, *runtime.State.Write());
  }
  return claimed || claimed.Is(ErrChangeWaits);
}

Conclusion Announce(std::string message) { return say(MessageKind::Success, std::move(message)); }

Status StartQuery(Runtime& runtime, State& state, std::string label,
                  std::function<Conclusion(const cancel::Context&)> work) {
  return startTask(runtime, state, std::move(label), /*mutating=*/false, std::move(work));
}

Status StartChange(Runtime& runtime, State& state, Change change,
                   std::function<Result<Conclusion>(const cancel::Context&)> work) {
  return startTask(runtime, state, change.Label, /*mutating=*/true,
                   [&runtime, change, work = std::move(work)](const cancel::Context& context) {
                     const auto outcome = work(context);
                     const Conclusion conclude = outcome ? *outcome : reportFailure(runtime, change, outcome.error());
                     if (change.Recovered.Lines.empty()) return conclude;
                     return Conclusion([conclude, told = change.Recovered](State& state) {
                       conclude(state);
                       told.Say(state, state.MessageKind, state.Message);
                     });
                   });
}

updater::ProgressFunc TaskProgress(Runtime& runtime) {
  return [&runtime](const updater::Progress& progress) {
    const auto state = runtime.State.Write();
    if (!state->Task.Active) return;
    state->Task.Stage = progress.Stage;
    state->Task.Detail = progress.Message;
    state->Task.Progress = progress.Fraction();
    state->Bump();
  };
}

bool IsCancellation(const Error& error) {
  return (error.Is(cancel::ErrCanceled) || error.Is(updater::ErrCancelled)) && !error.Is(updater::ErrUndoFailed);
}

void App::CancelTask() {
  const auto state = runtime_->State.Write();
  if (!state->TaskCancel) return;
  state->TaskCancel->Cancel();
  state->Task.Detail = "Cancelling...";
  state->Bump();
}

}  // namespace velqor::app

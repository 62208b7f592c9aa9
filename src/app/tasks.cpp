#include "app/tasks.h"

#include <utility>

#include "app/app.h"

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

// Changes that could not be undone stay in the journal for the next start, and until then nothing else changes that
// folder.
Conclusion reportFailure(logging::Logger& log, const Change& change, const Error& error) {
  if (IsCancellation(error)) return say(MessageKind::Info, std::string(change.Cancelled));
  log.Error("{}: {}", change.LogName, error);
  const bool unsettled = error.Is(updater::ErrUndoFailed) && !change.GameDir.empty();
  return [unsettled, gameDir = change.GameDir, message = fmt::format("{}: {}", change.Failed, error)](State& state) {
    if (unsettled) state.UnsettledGameDirs.push_back(gameDir);
    state.Say(MessageKind::Error, message);
  };
}

}  // namespace

void Recovered::Say(State& state, MessageKind kind, const std::string& outcome) const {
  if (Lines.empty()) {
    if (!outcome.empty()) state.Say(kind, outcome);
    return;
  }
  state.Insist(Failed ? MessageKind::Error : kind, outcome.empty() ? Lines : Lines + "\n" + outcome);
}

Recovered TellRecoveries(State& state, const std::vector<updater::Recovery>& recoveries) {
  Recovered told;
  for (const updater::Recovery& recovery : recoveries) {
    // One that waits for another program is tried again by each change, and holds up none of them for good.
    if (!recovery.Failures.empty()) state.UnsettledGameDirs.push_back(recovery.Operation.GameDir);
    told.Failed |= !recovery.Settled();
    const std::string message = recovery.Message();
    if (!message.empty()) told.Lines += (told.Lines.empty() ? "" : "\n") + message;
  }
  return told;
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
                     const Conclusion conclude =
                         outcome ? *outcome : reportFailure(*runtime.Log, change, outcome.error());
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

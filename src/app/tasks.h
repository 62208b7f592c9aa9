#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/runtime.h"

// The one background task. Its work runs on a thread of its own with no lock held, and gives the conclusion that is
// applied to the state in the same step that ends the task.
namespace velqor::app {

inline constexpr NamedError ErrTaskRunning{"another operation is already running"};
inline constexpr NamedError ErrWaitForTask{"wait for the current operation to finish"};

using Conclusion = std::function<void(State&)>;

// A conclusion that only puts a success on the message line.
Conclusion Announce(std::string message);

// Starts a task that changes no files, and deals with its failures itself. Its conclusion may be empty.
Status StartQuery(Runtime& runtime, State& state, std::string label,
                  std::function<Conclusion(const cancel::Context&)> work);

// What taking the claim for a change put back of the changes of launchers that died. It is told as the start tells it,
// and in the same message as the change's own outcome, one text a line, so that neither hides the other and the message
// line can translate each.
struct Recovered {
  std::string Lines;    // empty when there is nothing to tell
  bool Failed = false;  // in another game folder, since taking the claim fails for this one

  // Says the outcome after the lines. An empty outcome says only the lines, if there are any.
  void Say(State& state, MessageKind kind, const std::string& outcome) const;
};

// Also marks the game folders in which a recovery could not put every file back, as the start does.
Recovered TellRecoveries(State& state, const std::vector<updater::Recovery>& recoveries);

// A change that was refused before it began leaves a line in the log that says why.
template <class Value>
Result<Value> NoteRefusal(logging::Logger& log, std::string_view change, Result<Value> outcome) {
  if (!outcome) log.Info("{} refused: {}", change, outcome.error());
  return outcome;
}

// How a task that changes files is named, and how its failures are told.
struct Change {
  std::string Label;
  std::string_view Cancelled;     // the whole message
  std::string_view Failed;        // stands before the error on the message line
  std::string LogName;            // stands before it in the log
  std::string GameDir = {};       // changed by the task; unsettled when the task fails and cannot undo its changes
  app::Recovered Recovered = {};  // told before the task's outcome
};

Status StartChange(Runtime& runtime, State& state, Change change,
                   std::function<Result<Conclusion>(const cancel::Context&)> work);

// Shows the reports of the update service as the progress of the running task.
updater::ProgressFunc TaskProgress(Runtime& runtime);

// Whether the work merely stopped when it was told to. A cancellation whose undo failed is a failure.
bool IsCancellation(const Error& error);

}  // namespace velqor::app

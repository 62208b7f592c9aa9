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

// How a task that changes files is named, and how its failures are told.
struct Change {
  std::string Label;
  std::string_view Cancelled;  // the whole message
  std::string_view Failed;     // stands before the error on the message line
  std::string LogName;         // stands before it in the log
  std::string GameDir = {};    // changed by the task; unsettled when the task fails and cannot undo its changes
};

Status StartChange(Runtime& runtime, State& state, Change change,
                   std::function<Result<Conclusion>(const cancel::Context&)> work);

// Shows the reports of the update service as the progress of the running task.
updater::ProgressFunc TaskProgress(Runtime& runtime);

// Whether the work merely stopped when it was told to. A cancellation whose undo failed is a failure.
bool IsCancellation(const Error& error);

}  // namespace velqor::app

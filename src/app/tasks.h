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
  std::string Lines;  // empty when there is nothing to tell

  // Says the outcome, of its own kind, after the lines. An empty outcome says only the lines, if there are any.
  void Say(State& state, MessageKind kind, const std::string& outcome) const;
};

// Tells what the recoveries put back, and keeps in view what they could not, until a later one does.
Recovered TellRecoveries(Runtime& runtime, State& state, const std::vector<updater::Recovery>& recoveries);

// For a change of this run that failed: when its undo failed too, it waits as one that a launcher left, with a sentence
// that tells of that undo.
void NoteFailedUndo(Runtime& runtime, State& state, const updater::JournalHeader& change, const Error& error);

// For when the claim cannot be taken for a cause of its own: then every change that a launcher left in the journal
// folder waits, for that cause, and the cause stays in view until a claim is taken.
void NoteUnclaimed(Runtime& runtime, State& state, const Error& why);

// For when another launcher holds the claim for another game folder, so that nothing can be taken back now: the changes
// that the journals name in `gameDir` wait until a claim is taken, and they are read as they are, for this window may
// not have heard of them.
void NoteClaimedElsewhere(Runtime& runtime, State& state, std::string_view gameDir);

// The same, for a window that has only heard that another launcher holds the claim, as at the start or a refresh. The
// game folder's own claim, which every change to the folder holds, shows that the journals which name it are dead
// ones; while another launcher holds that one too, it is changing this very folder, and nothing is read.
void NoteWhatWaitsHere(Runtime& runtime, State& state);

// A change cut short in a game folder that the player has moved since, and chosen at its new place, waits there. The
// start takes back what launchers left before it knows the game folder, and a profile may lead to another folder.
void NoteMovedHere(Runtime& runtime, State& state);

// The claim for a change to `gameDir`, and what taking it put back.
struct Claimed {
  std::shared_ptr<const updater::ChangeClaim> Claim;
  Recovered Told;
};

// Takes the claim for a change to `gameDir`, or for none when it is empty, and with it takes back what launchers that
// died left. It fails when the claim cannot be taken, and as ErrChangeWaits when the folder itself has a change that
// could not be taken back; then what it did put back elsewhere is already on the message line. The state's lock must
// not be held. With `Telling::Now` it says what it put back in the same step as it takes the changes out of view, so
// that no snapshot shows neither, and the result then has nothing to tell.
enum class Telling { WithTheOutcome, Now };
Result<Claimed> ClaimForChange(Runtime& runtime, std::string_view gameDir, Telling telling = Telling::WithTheOutcome);

enum class Retry {
  Asked,    // by the player, or by what they did: while another launcher holds the claim, the journals are read instead
  Unasked,  // by the launcher, which tries again soon: what is shown stays as it is while it cannot take the claim
};

// Takes back what launchers that died left, as a change would before it begins, and tells what came of it. Tells
// whether it took the claim, so that the journals were looked at; it does not while a task runs.
bool RetryWaitingChanges(Runtime& runtime, Retry retry = Retry::Asked);

// A change that was refused before it began leaves a line in the log that says why.
template <class Value>
Result<Value> NoteRefusal(logging::Logger& log, std::string_view change, Result<Value> outcome) {
  if (!outcome) log.Info("{} refused: {}", change, outcome.error());
  return outcome;
}

// How a task that changes files is named, and how its failures are told.
struct Change {
  std::string Label;
  std::string_view Cancelled;      // the whole message
  std::string_view Failed;         // stands before the error on the message line
  std::string LogName;             // stands before it in the log
  updater::JournalHeader Journal;  // what the task does to which game folder; it waits when its undo fails
  app::Recovered Recovered = {};   // told before the task's outcome
};

Status StartChange(Runtime& runtime, State& state, Change change,
                   std::function<Result<Conclusion>(const cancel::Context&)> work);

// Shows the reports of the update service as the progress of the running task.
updater::ProgressFunc TaskProgress(Runtime& runtime);

// Whether the work merely stopped when it was told to. A cancellation whose undo failed is a failure.
bool IsCancellation(const Error& error);

}  // namespace velqor::app

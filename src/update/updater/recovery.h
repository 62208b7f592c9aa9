#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "update/updater/change_claim.h"
#include "update/updater/journal_lines.h"

// A journal that another process can open belongs to a launcher that died. Its operation is finished backwards, from
// its last record to its first, unless it had made its last change; then only what comes after is done. The recovery
// can die too: nothing that the journal points to goes before it says on the disk that the undo is complete, and a
// journal that says so is only cleared away.
namespace velqor::updater {

// Marks why a change waits when it waits only for the game of its folder to close, or for the launcher to be able to
// tell that it has: once it has closed, the change can be put back without the player.
inline constexpr NamedError ErrWaitsForGame{"the change waits for the game to close"};

// What became of an operation that had died.
struct Recovery {
  JournalHeader Operation;
  bool Undone = false;            // false when its last change had been made, and it was finished forwards
  bool UndoneByItself = false;    // in its own run, which told of it: only its work was left to clear away
  bool UndoFailed = false;        // in its own run, which told of it: this recovery ends that undo
  std::vector<std::string> Done;  // what was put back, for the log
  std::vector<Error> Failures;    // what could not be put back: the game folder is unsettled until the next try
  std::vector<Error> Uncleared;   // work files that could not be removed yet; the next start tries again
  // Why nothing of it could be done yet, such as another program that keeps its journal. Each change to its game
  // folder tries again; one whose journal could not be read may be of any game folder.
  std::optional<Error> Blocked = std::nullopt;

  bool Settled() const { return Failures.empty() && !Blocked; }

  // A sentence for the player; empty when there is nothing to tell.
  std::string Message() const;
};

// A sentence for the player about a change to a game folder whose own undo failed with these failures: what was cut
// short, why, and what to do, which names the file that a failure is about where one is.
std::string UndoFailedMessage(const JournalHeader& operation, std::span<const Error> failures);

// Finishes the operations whose process died, the newest first, since a later operation may have changed what an
// earlier one had left. Operations that still run are left alone, and so are those whose game folder is not there, or
// is changed by a launcher of another data folder: a drive may come back, and that launcher end. A journal that another
// program keeps, or that cannot be read, is Blocked, and so is every older one. Only the holder of the claim does
// this, so that no two launchers recover at once.
std::vector<Recovery> RecoverJournals(const config::Paths& paths, logging::Logger& log, const ChangeClaim& claim);

// The claim that a change holds, shared so that a task can carry it, and what taking it put back of the changes that
// launchers which died had left.
struct ClaimedChanges {
  std::shared_ptr<const ChangeClaim> Claim;  // never null
  std::vector<Recovery> Recovered;
  // Why the claimed game folder may not be changed yet: what a launcher that died left there, or a journal that could
  // not even be read, could not be taken back.
  std::optional<Error> HeldBack = std::nullopt;

  // Fails with the reason why the folder is held back.
  Status Ready() const;
};

// Takes the claim to change game folders, and with it takes back what dead operations left. Fails only when the claim
// cannot be taken; whether `gameDir` may be changed then is Ready's to say.
Result<ClaimedChanges> ClaimChanges(const config::Paths& paths, logging::Logger& log, std::string_view gameDir);

// Whether a change is, or may be, of that game folder: one whose journal could not be read may be of any.
bool Concerns(const JournalHeader& change, const GameFolderKey& folder);

// A change that waits in the journal folder to be taken back, as the first line of its journal names it.
struct CutShortChange {
  JournalHeader Operation;  // empty when the journal cannot be read
  // Why it waits, when its folder has been moved to `gameDir`: it can be put back only where it was made.
  std::optional<Error> Moved = std::nullopt;
};

// For when the claim cannot be taken, or is held for another game folder, so that the journals cannot be taken back
// now: the changes that wait in the journal folder, the newest first. As the recovery does, it leaves out downloads,
// and those of a game folder that is not there but for the one that was moved to `gameDir`. A journal that cannot be
// read gives an empty header, since it may be of any game folder.
std::vector<CutShortChange> CutShortChanges(const config::Paths& paths, std::string_view gameDir);

}  // namespace velqor::updater

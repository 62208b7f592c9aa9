#pragma once

#include "app/runtime.h"

// Keeps the rows in step with the patch folder. Scans run one at a time, and never under the state's lock.
namespace velqor::app {

// Stays on the message line until the first scan has a count to put in its place.
inline constexpr std::string_view ScanningMessage = "Scanning patch files...";

void RebuildRows(Runtime& runtime, State& state);

// For when the patch folder has moved: drops its patches, and the result of any scan that is under way.
void ForgetInstalled(State& state);

// Scans in the background, unless there is no game or a task is changing files.
void StartScan(Runtime& runtime, State& state);

// Scans on this thread: for a task that has just changed the folder. A failure is only logged.
void RescanNow(Runtime& runtime);

// Another launcher, or the player, may have changed the folder or the index after the list was last shown.
inline constexpr NamedError ErrPatchListOutdated{
    "This patch was changed after the list was shown, perhaps by another launcher. The list now shows it as it is: "
    "check it, then try again."};

// For a change to the patch of `seen` that holds the claim, so that nobody else changes the folder: scans on this
// thread, so that the rows show the folder and the index as they are now, and fails when the patch no longer stands
// there as the player saw it. A failed scan fails it too.
Status CheckRowCurrent(Runtime& runtime, const PatchView& seen);

}  // namespace velqor::app

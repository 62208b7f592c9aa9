#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/runtime.h"

// Keeps the rows in step with the patch folder. Scans run one at a time, and never under the state's lock.
namespace velqor::app {

// Stays on the message line until the first scan has a count to put in its place.
inline constexpr std::string_view ScanningMessage = "Scanning patch files...";

// What a scan rests on besides the patch folder's modules, as a look that costs a few reads of a folder sees it.
struct DiskLook {
  patches::FolderLook Patches;
  updater::BackupsLook Backups;

  bool operator==(const DiskLook&) const = default;
};

// What the scan behind the rows saw besides the patches.
struct ScannedDisk {
  std::shared_ptr<const DiskLook> Look;  // taken before it; none when it could not be, so that a change scans again
  std::shared_ptr<files::FolderWatch> Watch;  // of the patch folder; none where it cannot be watched
  uint64_t Heard = 0;                         // where the watch stood when the look was taken
  std::shared_ptr<const NewestBackups> Backups;
  // The disk as the rows show it: the look, with each rename of this window's own toggles since as it stood right
  // after. None when that cannot be told, so that a change scans again.
  std::shared_ptr<const DiskLook> Shown;
};

void RebuildRows(Runtime& runtime, State& state);

// For when the patch folder has moved: drops its patches, and the result of any scan that is under way.
void ForgetInstalled(State& state);

// Scans in the background, unless there is no game or a task is changing files.
void StartScan(Runtime& runtime, State& state);

// Scans on this thread: for a task that has just changed the folder. A failure is only logged.
void RescanNow(Runtime& runtime);

// A toggle's rename, as the patch folder shows it right after: the module's entry under its new name, and the folder.
struct Renamed {
  std::string From;
  files::StampedEntry To;
  std::optional<files::StampedEntry> Folder;
};

// For a toggle that has just renamed the module `from`, and still holds the claim. None when it cannot be looked at.
std::optional<Renamed> LookAfterRename(const patches::Manager& manager, std::string_view from);

// The rows follow a toggle's rename without a scan, and what they are compared with follows it too.
void FollowRename(State& state, const std::optional<Renamed>& renamed);

// Another launcher, or the player, may have changed the folder or the index after the list was last shown.
inline constexpr NamedError ErrPatchListOutdated{
    "This patch was changed after the list was shown, perhaps by another launcher. The list now shows it as it is: "
    "check it, then try again."};

// What a change acts on, and so what of its patch must still stand as the player saw it.
enum class ActsOn {
  Module,  // installed or not, enabled or not, its file and its version: for a toggle, an install or an update
  Backup,  // all that, and the backup that a rollback takes back
};

// For a change to the patch of `seen` that holds the claim, so that nobody else changes the folder: brings the rows up
// to date with the folder, the index and the backups, and fails when the patch no longer stands there as the player
// saw it. That costs a look at the folders, and a scan on this thread only when the look finds that something has
// changed since the rows were made. A failed scan fails it too.
Status CheckRowCurrent(Runtime& runtime, const PatchView& seen, ActsOn change);

}  // namespace velqor::app

#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "core/logging/logger.h"
#include "core/patches/format.h"
#include "core/patches/patch.h"
#include "core/patches/probe.h"
#include "platform/files/files.h"
#include "platform/files/folder_watch.h"

namespace velqor::patches {

inline constexpr NamedError ErrPatchNotFound{"patch not found"};
inline constexpr NamedError ErrPatchFilenameConflict{"patch filename conflict"};
inline constexpr NamedError ErrConflictingPatchFiles{"conflicting patch files exist"};
inline constexpr NamedError ErrPermissionDenied{"permission denied"};

// What a scan reads, as one read of the patch folder and a look at the index see it. While two looks at a folder are
// equal, a scan finds the same in it, whoever has been at work there in between.
//
// Modules, sidecars and the index are told by their entries: name, size, the times of their last write and last change,
// and their number on the volume. A launcher writes a file under a temporary name and then puts it in place, so it gets
// a new number. A program that copies over a file in place may keep its size, and gives it the source's write time, but
// the time of the change is the file system's. Only two changes of one file within one tick of that clock, with a look
// in between, would look the same, and no launcher makes such changes. The folder's own times move with each entry that
// is added, removed or renamed, so its stamp tells of that without a read of the folder.
struct FolderLook {
  std::optional<std::vector<files::StampedEntry>> Entries;  // none when there is no patch folder
  std::optional<files::StampedEntry> Folder;                // taken before the entries; none when there is no folder
  std::optional<files::StampedEntry> Index;                 // none when there is no index

  bool operator==(const FolderLook&) const = default;
};

// The patches in one game's patch folder. Safe on any thread.
class Manager {
 public:
  // `gameDir`, the probe and the log may be empty. Nothing on disk is touched.
  Manager(std::string dir, std::string gameDir, std::string indexFile, Format format, GameRunningProbe gameRunning,
          std::shared_ptr<logging::Logger> log);

  // Only reads, and does not wait for a rename. It fails only for a folder that exists and cannot be listed.
  Result<ScanResult> Scan() const;

  // Costs a small part of a scan. Fails where a look cannot stand for a scan, such as for a folder with links in it.
  Result<FolderLook> Look() const;

  // The parts of a look, for a caller that watches the folder and so needs to look only at what it has heard changed.
  Result<std::optional<files::StampedEntry>> LookAtFolder() const;
  Result<std::optional<files::StampedEntry>> LookAtIndex() const;
  Result<files::StampedEntry> LookAtEntry(std::string_view name) const;
  Result<std::unique_ptr<files::FolderWatch>> Watch() const;

  // Renames a module for the wanted state, provided that it is still in the `current` one, and never over another file.
  // The id is for the log. The probe must not call back into the manager.
  Status SetEnabledPath(std::string_view modulePath, bool enable, bool current, std::string_view id);

 private:
  const std::string dir_;
  const std::string gameDir_;
  const std::string indexFile_;
  const Format format_;
  const GameRunningProbe gameRunning_;
  const std::shared_ptr<logging::Logger> log_;
  std::mutex renaming_;
};

std::shared_ptr<Manager> NewManagerForFormat(std::string dir, std::string gameDir, std::string indexFile, Format format,
                                             GameRunningProbe gameRunning = {},
                                             std::shared_ptr<logging::Logger> log = {});

}  // namespace velqor::patches

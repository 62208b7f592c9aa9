/*
 * Takes cheap looks at the patch folder and the index, and switches modules on or off by renaming
 * them. SetEnabledPath asks the probe, checks the file on disk, builds the new path and renames,
 * in that order and under one lock. The looks take no lock, so a rename can happen between their
 * steps.
 */
#include "core/patches/manager.h"

#include <algorithm>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"

namespace velqor::patches {
namespace {

// Makes sure that the caller's picture of the module still holds. A directory, a name without a
// module suffix and a state that has changed are all reported as filename conflicts; a file that
// cannot be inspected gives the error of Stat.
Status checkState(std::string_view modulePath, const Format& format, bool enabled) {
  const std::string_view name = path::Base(modulePath);
  const files::Info info = TRY(files::Stat(modulePath), "inspect {}", name);
  if (info.IsDir()) return Errorf("{}: {} is a directory", ErrPatchFilenameConflict, name);
  const auto state = FileStateFor(modulePath, format);
  if (!state) return Errorf("{}: not a patch file: {}", ErrPatchFilenameConflict, name);
  if (state->Enabled != enabled) return Errorf("{}: on-disk state of {} changed", ErrPatchFilenameConflict, name);
  return {};
}

// The name can be taken between the look and the rename, so the rename refuses to replace as well.
Status renameModule(std::string_view from, std::string_view to) {
  // A name found taken here and one refused by the rename both become ErrExist, so the caller gets
  // the same conflict error for either.
  const Status renamed = fsutil::Exists(to) ? io::ErrExist : files::RenameNoReplace(from, to);
  if (renamed) return {};
  if (renamed.Is(io::ErrExist)) return Errorf("{}: {} already exists", ErrPatchFilenameConflict, path::Base(to));
  if (renamed.Is(io::ErrPermission)) return Errorf("{}: {}", ErrPermissionDenied, renamed.error().Text());
  return Errorf("rename {}: {}", path::Base(from), renamed.error());
}

// Turns a missing path into an empty optional, so that absence is a normal answer; other failures
// stay errors, with `what` in their text.
Result<std::optional<files::StampedEntry>> stampIfThere(std::string_view path, std::string_view what) {
  auto stamp = files::Stamp(path);
  if (stamp.Is(io::ErrNotExist)) return std::nullopt;
  return TRY(std::move(stamp), "look at {}", what);
}

}  // namespace

// A null log is replaced by one that does nothing, so the methods use log_ without a check.
Manager::Manager(std::string dir, std::string gameDir, std::string indexFile, Format format,
                 GameRunningProbe gameRunning, std::shared_ptr<logging::Logger> log)
    : dir_(std::move(dir)),
      gameDir_(std::move(gameDir)),
      indexFile_(std::move(indexFile)),
      format_(format),
      gameRunning_(std::move(gameRunning)),
      log_(log ? std::move(log) : logging::NewNop()) {}

Result<FolderLook> Manager::Look() const {
  FolderLook look;
  // An entry that changes while the folder is read then moves the folder after its stamp.
  look.Folder = TRY(LookAtFolder());
  auto entries = files::ReadDirStamps(dir_);
  // A missing folder leaves Entries empty instead of failing. If the folder goes away after its
  // stamp was taken, Folder is set and Entries is not.
  if (!entries.Is(io::ErrNotExist)) look.Entries = TRY(std::move(entries), "read patch directory");
  // A scan reads what a link leads to, and the link's own entry does not change with that.
  if (look.Entries && std::ranges::count(*look.Entries, files::Kind::Link, &files::StampedEntry::Type) > 0) {
    return Errorf("the patch folder holds links");
  }
  look.Index = TRY(LookAtIndex());
  return look;
}

Result<std::optional<files::StampedEntry>> Manager::LookAtFolder() const {
  return stampIfThere(dir_, "patch directory");
}

Result<std::optional<files::StampedEntry>> Manager::LookAtIndex() const {
  return stampIfThere(indexFile_, "installed patch index");
}

// Unlike the two looks above, this one reports a missing entry as an error.
Result<files::StampedEntry> Manager::LookAtEntry(std::string_view name) const {
  return files::Stamp(path::Join(dir_, name));
}

Result<std::unique_ptr<files::FolderWatch>> Manager::Watch() const { return files::FolderWatch::Start(dir_); }

Status Manager::SetEnabledPath(std::string_view modulePath, bool enable, bool current, std::string_view id) {
  // Held from the probe to the end of the rename, so two calls on this manager cannot both check a
  // file and then rename it. As std::mutex is not recursive, a probe that called this method again
  // would lock it twice.
  const std::lock_guard lock(renaming_);
  TRY(CheckGameStopped(gameRunning_));
  TRY(checkState(modulePath, format_, current));
  // Comes after the checks, so even a request that changes nothing fails while the game runs or
  // when the file is not in the stated state.
  if (enable == current) return {};

  const std::string newPath = TRY(TogglePathFor(modulePath, enable, format_));
  TRY(renameModule(modulePath, newPath));
  log_->Info("patch {}: enabled={} ({} -> {})", id, enable, path::Base(modulePath), path::Base(newPath));
  return {};
}

std::shared_ptr<Manager> NewManagerForFormat(std::string dir, std::string gameDir, std::string indexFile, Format format,
                                             GameRunningProbe gameRunning, std::shared_ptr<logging::Logger> log) {
  return std::make_shared<Manager>(std::move(dir), std::move(gameDir), std::move(indexFile), format,
                                   std::move(gameRunning), std::move(log));
}

}  // namespace velqor::patches

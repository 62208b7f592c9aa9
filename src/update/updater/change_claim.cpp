#include "update/updater/change_claim.h"

#include <chrono>
#include <thread>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "platform/files/volume.h"

namespace velqor::updater {
namespace {

// A holder that let go of the claim while another handle, such as a search indexer's, had the file open leaves its
// name to Windows until that handle goes. For that moment the claim is as good as held.
constexpr int MomentTries = 10;
constexpr std::chrono::milliseconds MomentStep{50};

// When the claim cannot be taken for a cause of its own, the player has to hear it: no change can be made until then.
Error cannotClaim(const Error& failure) {
  return Errorf(
      "The launcher cannot make sure that no other launcher is changing a game folder: {}\nTry again in a moment.",
      failure);
}

Error cannotHold(const Error& failure, std::string_view path) {
  if (fsutil::IsDir(path)) {
    return Errorf(
               "{} is a folder, so the launcher cannot make sure that no other launcher is changing a game folder.\n"
               "Remove the folder {}, then try again.",
               path, path)
        .CausedBy(failure);
  }
  if (failure.Is(io::ErrPermission)) {
    return Errorf(
               "The launcher may not open {}, so it cannot make sure that no other launcher is changing a game "
               "folder.\nCheck the permissions of {}, then try again.",
               path, path)
        .CausedBy(failure);
  }
  return cannotClaim(failure);
}

Result<files::File> holdDataFolder(const config::Paths& paths) {
  if (const Status made = files::MkdirAll(paths.JournalDir); !made) return cannotClaim(made.error());
  const std::string path = path::Join(paths.JournalDir, "changes.lock");
  for (int tries = 1;; ++tries) {
    auto held = files::File::Hold(path);
    if (held.Is(files::ErrDeletePending) && tries < MomentTries) {
      std::this_thread::sleep_for(MomentStep);
      continue;
    }
    if (held.Is(io::ErrInUse) || held.Is(files::ErrDeletePending)) return ErrChangesClaimed;
    if (!held) return cannotHold(held.error(), path);
    return held;
  }
}

// A folder as its volume numbers it.
struct NumberedFolder {
  files::Identity Number;  // the same on every path to the folder while it stands there
  // The number, where the volume keeps it with the folder wherever that is moved, and gives it to no other folder. FAT
  // keeps none: Windows makes the number from where the folder's entry stands.
  std::optional<files::Identity> Identity;
};

Result<NumberedFolder> numbered(std::string_view dir) {
  const files::File folder = TRY(files::File::Open(dir));
  const files::Info info = TRY(folder.Stat());
  if (!info.IsDir()) return Errorf("{} is not a folder", dir);
  // A volume that cannot be asked is trusted no more than one that gives no numbers.
  const auto volume = files::VolumeOf(folder);
  const bool kept = volume && volume->KeepsFileNumbers() && info.ID.Index != 0;
  return NumberedFolder{info.ID, kept ? std::optional(info.ID) : std::nullopt};
}

}  // namespace

Error gameFolderAway(std::string_view gameDir) {
  return Errorf(
             "The game folder {} is not there.\nConnect the drive that holds it, or choose the game's folder again "
             "under Game Profiles.",
             gameDir)
      .Marked(ErrGameFolderAway);
}

GameFolderKey::GameFolderKey(std::string_view gameDir, std::optional<files::Identity> seen)
    : folder_(seen), path_(text::Lower(path::Clean(gameDir))) {
  if (seen) {
    volume_ = seen->Volume;
  } else if (const auto folder = numbered(gameDir)) {
    folder_ = folder->Identity;
    volume_ = folder->Number.Volume;
  }
}

bool GameFolderKey::Matches(const GameFolderKey& other) const {
  if (folder_ && other.folder_) return *folder_ == *other.folder_;
  if (volume_ && other.volume_ && *volume_ != *other.volume_) return false;
  return path_ == other.path_;
}

// Even where the folder's number is not kept, two launchers that look at the folder at the same moment see one number.
Result<GameFolderClaim> GameFolderClaim::Take(std::string_view gameDir) {
  const auto folder = numbered(gameDir);
  if (folder.Is(io::ErrNotExist)) return gameFolderAway(gameDir).CausedBy(folder.error());
  if (!folder) return cannotClaim(folder.error());
  const files::Identity& number = folder->Number;
  auto held =
      locks::MachineClaim::Take(fmt::format("VelqorLauncher.GameFolder.{:08x}.{:016x}", number.Volume, number.Index));
  if (held.Is(io::ErrInUse)) return ErrChangesClaimed;
  if (!held) return cannotClaim(held.error().Wrapped(fmt::format("claim {}", gameDir)));
  return GameFolderClaim(number, folder->Identity, std::move(*held));
}

bool GameFolderClaim::Covers(std::string_view gameDir) const {
  const auto folder = numbered(gameDir);
  return folder && folder->Number == number_;
}

Result<ChangeClaim> ChangeClaim::Take(const config::Paths& paths, std::string_view gameDir) {
  files::File file = TRY(holdDataFolder(paths));
  std::optional<GameFolderClaim> game;
  if (!gameDir.empty()) game = TRY(GameFolderClaim::Take(gameDir));
  return ChangeClaim(std::move(file), std::move(game));
}

}  // namespace velqor::updater

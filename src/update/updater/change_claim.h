#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "platform/files/file.h"
#include "platform/locks/machine_claim.h"

// The game folders of one data folder are changed by one launcher at a time, since they share its list of installed
// patches, its backups and its downloads. A launcher holds the claim for as long as it changes one of them: a file in
// the journal folder that it keeps open without sharing, and that goes with its handle, also when the launcher dies.
// It also holds the claim on the game folder itself, which launchers of other data folders take as well.
namespace velqor::updater {

inline constexpr NamedError ErrChangesClaimed{
    "Another Velqor Launcher is changing a game folder; try again when it has finished."};

// A game folder that went away, as a drive that was taken out does: it is not changed, and nothing else is held back.
inline constexpr NamedError ErrGameFolderAway{"game folder is not there"};
Error gameFolderAway(std::string_view gameDir);

// Which game folder a path leads to: the folder itself, so that a short name, another letter case or a trailing
// separator come to the same key. A journal's key is the folder that it saw at its path, wherever the player has moved
// that folder since, and whatever stands at the path now. Each key is worked out when it is made, and holds only for a
// moment.
class GameFolderKey {
 public:
  explicit GameFolderKey(std::string_view gameDir, std::optional<files::Identity> seen = std::nullopt);

  // Whether both lead to one folder: by the folders where both are known, and by their paths where one of them is not,
  // as on a volume that keeps no folder's number, such as FAT, or for a journal of an earlier version. Two volumes that
  // give different serials are two drives all the same, so no path leads from a folder on one to a folder on the other.
  bool Matches(const GameFolderKey& other) const;

 private:
  std::optional<files::Identity> folder_;
  std::optional<uint32_t> volume_;  // the serial of the folder's volume, where it is known
  std::string path_;                // cleaned, in lower case
};

// The claim on one game folder, whatever the data folder of its holder, and whichever path led to the folder.
//
// It is a name on this machine that is made of the folder's number on its volume, not a file: the player's folder then
// holds nothing of it, not even for a moment or after a power cut, no indexer can keep it "delete pending", and two
// paths to one folder, such as a junction and its target, come to the same name.
class GameFolderClaim {
 public:
  // Fails as ErrChangesClaimed while another holds it, in this process or another; otherwise with a sentence for the
  // player that gives the cause.
  static Result<GameFolderClaim> Take(std::string_view gameDir);

  // Whether this is the claim on that folder. False when the folder cannot be looked at.
  bool Covers(std::string_view gameDir) const;

  // The identity of the folder that it holds, which tells it apart wherever it is moved; none on a volume that keeps
  // no folder's number.
  const std::optional<files::Identity>& Folder() const { return folder_; }

  // Whether the folder that it holds may be the one that was seen with that identity: that very folder where its
  // volume keeps numbers, and any on that volume where it keeps none, since only the volume's serial tells there.
  bool MayBe(const files::Identity& seen) const { return folder_ ? *folder_ == seen : number_.Volume == seen.Volume; }

 private:
  GameFolderClaim(files::Identity number, std::optional<files::Identity> folder, locks::MachineClaim held)
      : number_(number), folder_(folder), held_(std::move(held)) {}

  files::Identity number_;  // that the name is made of
  std::optional<files::Identity> folder_;
  locks::MachineClaim held_;
};

class ChangeClaim {
 public:
  // The claim to change the game folders of a data folder, and `gameDir` among them when it is given. Fails as
  // ErrChangesClaimed while another holds either of them, in this process or another; otherwise with a sentence for
  // the player that gives the cause. Taking each and looking are one step.
  static Result<ChangeClaim> Take(const config::Paths& paths, std::string_view gameDir = {});

  // Whether this holds the claim on that game folder too.
  bool Covers(std::string_view gameDir) const { return game_ && game_->Covers(gameDir); }

  // The identity of the game folder that it holds, if any, and if its volume keeps it.
  std::optional<files::Identity> Folder() const { return game_ ? game_->Folder() : std::nullopt; }

  // The claim on the game folder, if it holds one.
  const GameFolderClaim* Game() const { return game_ ? &*game_ : nullptr; }

 private:
  ChangeClaim(files::File file, std::optional<GameFolderClaim> game) : file_(std::move(file)), game_(std::move(game)) {}

  files::File file_;
  std::optional<GameFolderClaim> game_;
};

}  // namespace velqor::updater

#pragma once

#include "base/errors/result.h"
#include "core/config/paths.h"
#include "platform/files/file.h"

// The game folders of one data folder are changed by one launcher at a time, since they share its list of installed
// patches, its backups and its downloads. A launcher holds the claim for as long as it changes one of them: a file in
// the journal folder that it keeps open without sharing, and that goes with its handle, also when the launcher dies.
namespace velqor::updater {

inline constexpr NamedError ErrChangesClaimed{
    "Another Velqor Launcher is changing a game folder; try again when it has finished."};

class ChangeClaim {
 public:
  // Fails as ErrChangesClaimed while another holds it, in this process or another. Taking it and looking are one step.
  static Result<ChangeClaim> Take(const config::Paths& paths);

 private:
  explicit ChangeClaim(files::File file) : file_(std::move(file)) {}

  files::File file_;
};

}  // namespace velqor::updater

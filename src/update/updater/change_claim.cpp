#include "update/updater/change_claim.h"

#include "base/path/path.h"
#include "platform/files/files.h"

namespace velqor::updater {

Result<ChangeClaim> ChangeClaim::Take(const config::Paths& paths) {
  TRY(files::MkdirAll(paths.JournalDir));
  auto held = files::File::Hold(path::Join(paths.JournalDir, "changes.lock"));
  if (held.Is(io::ErrInUse)) return ErrChangesClaimed;
  return ChangeClaim(TRY(std::move(held)));
}

}  // namespace velqor::updater

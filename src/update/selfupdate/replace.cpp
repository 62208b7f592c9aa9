/*
 * Exchanges an installed executable for a staged build and starts it, or moves the old build back
 * if its place has become empty. verifyAndWait checks both builds and the recovery copy, records
 * the identities of the two builds and lets go of them after BeforeSwap; Run then compares the
 * paths with those records around the swap. The recovery copy stays pinned throughout and is the
 * reference when the old build is restored.
 */
#include "update/selfupdate/replace.h"

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "platform/files/files.h"
#include "update/selfupdate/guards.h"
#include "update/selfupdate/staging.h"

namespace velqor::selfupdate {
namespace {

// Any error but ErrNotExist leaves it unknown whether the name is taken, and counts as occupied.
bool isVacant(std::string_view path) { return files::Lstat(path).Is(io::ErrNotExist); }

// The path must still name the file that was recorded.
Status checkEntry(std::string_view path, const files::Info& recorded) {
  const files::File file = TRY(openPlain(path));
  if (TRY(file.Stat()).ID != recorded.ID) return Errorf("launcher update file changed: {}", path);
  return {};
}

// The backup is proved and moved through one handle, so what is moved is what was proved.
Status restoreVacant(std::string_view backupPath, std::string_view executable, const files::Info& old,
                     const files::File& recovery) {
  files::File backup = TRY(openForRename(backupPath));
  const auto info = backup.Stat();
  if (!info || info->ID != old.ID || info->Size != old.Size) return Error("displaced launcher identity changed");
  // The recovery copy passed CheckOld and has been pinned since, so its digest stands for the old
  // build. It reveals a change of content that kept the ID and the size.
  const std::string expected = TRY(fsutil::HashFile(recovery.Path()));
  if (TRY(fsutil::HashStream(backup)).SHA256 != expected) return Error("displaced launcher digest changed");
  return files::RenamePinned(backup, executable);
}

class Transaction {
 public:
  Transaction(const std::string& executable, std::string_view stage, const ReplaceSteps& steps)
      : executable_(executable),
        recoveryPath_(path::Join(stage, RecoveryName)),
        releasePath_(path::Join(stage, ReleaseName)),
        backupPath_(path::Join(stage, BackupName)),
        steps_(steps) {}

  Status Run() {
    const files::File recovery = TRY(verifyAndWait());
    // The handles on both builds were closed to permit the swap, and BeforeSwap may have taken a
    // while, so both paths and the backup name are checked again.
    TRY(checkEntry(releasePath_, new_));
    TRY(checkEntry(executable_, old_));
    TRY(checkBackupVacant());

    if (const Status swapped = steps_.Swap(executable_, releasePath_, backupPath_); !swapped) {
      // A failed swap may have left the original where it was, which needs no repair; otherwise
      // the original may already be under the backup name.
      if (checkEntry(executable_, old_)) return swapped.error().Wrapped("replace launcher (original intact)");
      return recover(swapped.error(), recovery);
    }
    // No rollback here: the file at the backup path is not the recorded one, so it must not be
    // moved into the executable's place.
    TRY(checkEntry(backupPath_, old_), "unexpected displaced file; restart refused, backup retained at {}",
        backupPath_);
    if (const Status restarted = verifyAndRestart(); !restarted) return recover(restarted.error(), recovery);
    // The update has succeeded by now, so a backup that cannot be removed is left behind without
    // an error.
    if (checkEntry(backupPath_, old_)) Ignore(files::Remove(backupPath_));
    return {};
  }

 private:
  // Gives the recovery copy, still pinned. The two builds have to be let go, or they could not be swapped.
  Result<files::File> verifyAndWait() {
    files::File installed = TRY(openPlain(executable_));
    TRY(steps_.CheckOld(installed));
    old_ = TRY(installed.Stat());

    files::File recovery = TRY(openPlain(recoveryPath_));
    TRY(steps_.CheckOld(recovery));

    files::File staged = TRY(openPlain(releasePath_));
    TRY(steps_.CheckNew(staged), "verify staged launcher");
    new_ = TRY(staged.Stat());

    // Tested before BeforeSwap as well, so that a taken name stops the update while backing out is
    // still possible.
    TRY(checkBackupVacant());
    TRY(steps_.BeforeSwap());
    TRY(JoinFailures({staged.Close(), installed.Close()}));
    return recovery;
  }

  Status checkBackupVacant() const {
    if (!isVacant(backupPath_)) return Errorf("launcher backup name is not available: {}", backupPath_);
    return {};
  }

  Status verifyAndRestart() const {
    const files::File installed = TRY(openPlain(executable_));
    const auto info = installed.Stat();
    // The new build is expected to keep the file ID that it had in the staging folder.
    if (!info || info->ID != new_.ID) return Error("installed file changed during launcher replacement");
    TRY(steps_.CheckNew(installed));
    return steps_.Restart(executable_);
  }

  // Gives an error even when the old build is back, as the update itself has failed. Whatever file
  // is at the executable's path is left alone.
  Error recover(Error failure, const files::File& recovery) const {
    if (isVacant(executable_)) {
      const Status restored = restoreVacant(backupPath_, executable_, old_, recovery);
      if (restored) return failure.Wrapped("previous launcher restored; start it normally");
      failure = Join({failure, restored.error()});
    }
    return failure.Wrapped("automatic rollback refused");
  }

  const std::string executable_;
  const std::string recoveryPath_;
  const std::string releasePath_;
  const std::string backupPath_;
  const ReplaceSteps& steps_;

  // The two builds as they were when they passed their checks.
  files::Info old_;
  files::Info new_;
};

}  // namespace

Status replace(const std::string& executable, std::string_view stage, const ReplaceSteps& steps) {
  return Transaction(executable, stage, steps).Run();
}

}  // namespace velqor::selfupdate

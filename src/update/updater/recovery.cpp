#include "update/updater/recovery.h"

#include <optional>
#include <ranges>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "update/updater/backup_store.h"
#include "update/updater/disk.h"

namespace velqor::updater {
namespace {

Status setBackupStatus(std::string_view dir, std::string_view from, std::string_view to) {
  StoredBackup backup = TRY(readBackup(dir));
  return backup.Record.Status == from ? markBackup(backup, to) : Status{};
}

std::string describeFailure(const UndoAction& action, const Error& failure) {
  switch (action.Type) {
    case UndoAction::Kind::Restore:
      return fmt::format("{} could not be put back (its saved copy is {}): {}", action.Path, action.Source, failure);
    case UndoAction::Kind::Rename:
      return fmt::format("{} could not be renamed back to {}: {}", action.Source, path::Base(action.Path), failure);
    default: return fmt::format("{} could not be removed: {}", action.Path, failure);
  }
}

// Removes whatever has `mark` in its name.
Status removeMarked(std::string_view dir, std::string_view mark) {
  Status status;
  for (const files::DirEntry& entry : files::ReadDir(dir).value_or(std::vector<files::DirEntry>{})) {
    if (!entry.Name.contains(mark)) continue;
    const Status removed = files::RemoveAll(path::Join(dir, entry.Name));
    if (status && !removed) status = removed;
  }
  return status;
}

class Recoverer {
 public:
  Recoverer(const config::Paths& paths, logging::Logger& log, JournalAccount account)
      : paths_(paths), log_(log), account_(std::move(account)), recovery_{account_.Header} {}

  Recovery Run() {
    if (account_.Finished) {
      finishForwards();
    } else {
      if (!account_.Reverted) undo();
      if (account_.Header.Operation == InstallOperation && !account_.BackupDir.empty()) abandonBackup();
    }
    if (recovery_.Failures.empty()) clearWork();
    return std::move(recovery_);
  }

 private:
  void fail(Error error) { recovery_.Failures.push_back(std::move(error)); }

  // What remains is to say so in the backup's record.
  void finishForwards() {
    if (account_.BackupDir.empty()) return;
    const bool install = account_.Header.Operation == InstallOperation;
    const Status marked = install ? setBackupStatus(account_.BackupDir, BackupPending, BackupCommitted)
                                  : setBackupStatus(account_.BackupDir, BackupCommitted, BackupRolledBack);
    if (!marked) log_.Warn("recovery: mark backup {}: {}", account_.BackupDir, marked.error());
  }

  void undo() {
    recovery_.Undone = true;
    const std::string infix = temporaryInfix(account_.Tag);
    for (const UndoAction& action : std::views::reverse(account_.Actions)) {
      const auto done = UndoLog::Undo(action, infix);
      if (!done) {
        fail(Error(describeFailure(action, done.error())));
      } else if (!done->empty()) {
        recovery_.Done.push_back(*done);
      }
    }
  }

  // A backup without its record holds only copies of files that were never changed.
  void abandonBackup() {
    const Status marked = setBackupStatus(account_.BackupDir, BackupPending, BackupRolledBack);
    if (marked.Is(io::ErrNotExist)) {
      if (const Status removed = files::RemoveAll(account_.BackupDir); !removed) fail(removed.error());
    } else if (!marked) {
      fail(marked.error().Wrapped("save backup status"));
    }
  }

  // The work folders and partial downloads, and the copies that were on their way into a folder.
  void clearWork() {
    if (!isJournalTag(account_.Tag)) return;
    std::set<std::string> folders;
    for (const UndoAction& action : account_.Actions) folders.insert(path::Dir(action.Path));
    for (const std::string& folder : folders) {
      if (const Status removed = removeMarked(folder, temporaryInfix(account_.Tag)); !removed) fail(removed.error());
    }
    if (const Status removed = removeMarked(paths_.DownloadsDir, account_.Tag); !removed) fail(removed.error());
  }

  const config::Paths& paths_;
  logging::Logger& log_;
  JournalAccount account_;
  Recovery recovery_;
};

void logRecovery(logging::Logger& log, const Recovery& recovery) {
  const JournalHeader& header = recovery.Operation;
  const std::string_view direction = recovery.Undone ? "undoing" : "finishing";
  log.Info("recovery: {} the interrupted {} {} in {}", direction, header.Operation, header.Subject, header.GameDir);
  for (const std::string& done : recovery.Done) log.Info("recovery: {}", done);
  for (const Error& failure : recovery.Failures) log.Error("recovery: {}", failure);
}

std::optional<Recovery> recover(const config::Paths& paths, logging::Logger& log, const std::string& journalPath,
                                std::string_view gameDir) {
  auto file = files::File::OpenLocked(journalPath);
  if (!file) {
    if (!file.Is(io::ErrInUse) && !file.Is(io::ErrNotExist)) log.Warn("recovery: {}", file.error());
    return std::nullopt;
  }
  // Only the whole journal says what to undo: one that cannot be read whole stays for another try.
  const auto text = io::ReadAll(*file, io::MaxInMemory + 1);
  if (!text || text->size() > io::MaxInMemory) {
    log.Error("recovery: cannot read {}: {}", journalPath, text ? Error(io::ErrTooLarge) : text.error());
    return std::nullopt;
  }
  const std::optional<JournalAccount> account = readJournal(*text);
  if (account && !gameDir.empty() && !samePath(account->Header.GameDir, gameDir)) return std::nullopt;

  std::optional<Recovery> recovery;
  if (account) {
    recovery = Recoverer(paths, log, *account).Run();
    logRecovery(log, *recovery);
    if (!recovery->Failures.empty()) return recovery;
    if (isJournalTag(account->Tag)) Ignore(removeMarked(paths.JournalDir, account->Tag + "-"));
  }
  if (const Status removed = file->RemoveWhenClosed(); !removed) log.Warn("recovery: {}", removed.error());
  return recovery;
}

}  // namespace

std::string Recovery::Message() const {
  const std::string_view name = Operation.Subject;
  std::string doing;
  if (Operation.Operation == InstallOperation) doing = fmt::format("installing {}", name);
  if (Operation.Operation == RollbackOperation) doing = fmt::format("rolling back {}", name);
  if (Operation.Operation == LoaderInstallOperation) doing = "installing the Velqor loader";
  if (doing.empty() || !Undone) return "";

  if (!Failures.empty()) {
    std::vector<std::string> texts;
    for (const Error& failure : Failures) texts.push_back(failure.Text());
    return fmt::format(
        "The launcher stopped while {}, and not every file could be put back: {}. Close the game, then start the "
        "launcher again to finish it.",
        doing, text::Join(texts, "; "));
  }
  if (Operation.Operation == InstallOperation) {
    return fmt::format("The launcher stopped while {}; its previous files were put back.", doing);
  }
  if (Operation.Operation == RollbackOperation) {
    return fmt::format("The launcher stopped while {}; its files were put back as they were.", doing);
  }
  return fmt::format("The launcher stopped while {}; the previous loader files were put back.", doing);
}

std::vector<Recovery> RecoverJournals(const config::Paths& paths, logging::Logger& log, std::string_view gameDir) {
  std::vector<std::string> journals;
  for (const files::DirEntry& entry : files::ReadDir(paths.JournalDir).value_or(std::vector<files::DirEntry>{})) {
    if (!entry.IsDir() && entry.Name.ends_with(JournalSuffix)) journals.push_back(entry.Name);
  }
  // The newest first, since a later operation may have changed what an earlier one had left.
  std::vector<Recovery> recoveries;
  for (const std::string& name : std::views::reverse(journals)) {
    if (auto recovery = recover(paths, log, path::Join(paths.JournalDir, name), gameDir)) {
      recoveries.push_back(*std::move(recovery));
    }
  }
  return recoveries;
}

}  // namespace velqor::updater

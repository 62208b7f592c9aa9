#include "update/updater/journal.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ranges>
#include <set>

#include "base/json/json.h"
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "update/updater/backup.h"
#include "update/updater/disk.h"

namespace velqor::updater {

// One line of a journal. The first names the operation; each further one is written and flushed before what it
// describes is done, so a line that was cut short by a power cut stands for nothing that happened.
struct JournalLine {
  std::string Kind;
  std::string Operation = {};
  std::string Subject = {};
  std::string GameDir = {};
  std::string Tag = {};
  std::string Path = {};
  std::string Source = {};
  std::string SHA256 = {};
};

constexpr auto JSONMembers(json::For<JournalLine>) {
  return std::tuple{
      json::Always("kind", &JournalLine::Kind),          json::OmitEmpty("operation", &JournalLine::Operation),
      json::OmitEmpty("subject", &JournalLine::Subject), json::OmitEmpty("game_dir", &JournalLine::GameDir),
      json::OmitEmpty("tag", &JournalLine::Tag),         json::OmitEmpty("path", &JournalLine::Path),
      json::OmitEmpty("source", &JournalLine::Source),   json::OmitEmpty("sha256", &JournalLine::SHA256),
  };
}

namespace {

constexpr std::string_view JournalSuffix = ".journal";
constexpr size_t TagDigits = 16;
constexpr uint64_t MaxJournalSize = 64 * io::MiB;

// Line kinds beside those of the undo actions.
constexpr std::string_view BeginLine = "begin";
constexpr std::string_view BackupLine = "backup";
constexpr std::string_view FinishedLine = "finished";
constexpr std::string_view RevertedLine = "reverted";

constexpr std::pair<UndoAction::Kind, std::string_view> UndoKinds[] = {
    {UndoAction::Kind::Remove, "remove"},
    {UndoAction::Kind::Restore, "restore"},
    {UndoAction::Kind::Rename, "rename"},
    {UndoAction::Kind::RemoveFolder, "remove_folder"},
};

std::string temporaryInfix(std::string_view tag) { return fmt::format(".tmp-{}-", tag); }

std::string_view nameOf(UndoAction::Kind kind) {
  return std::ranges::find(UndoKinds, kind, &std::pair<UndoAction::Kind, std::string_view>::first)->second;
}

std::optional<UndoAction> actionOf(const JournalLine& line) {
  for (const auto& [kind, name] : UndoKinds) {
    if (line.Kind == name) return UndoAction{kind, line.Path, line.Source, line.SHA256};
  }
  return std::nullopt;
}

// A journal as a process that died left it.
struct Account {
  JournalHeader Header;
  std::string Tag;
  std::vector<UndoAction> Actions;
  std::string BackupDir;
  bool Finished = false;
  bool Reverted = false;
};

// None when not even the first line was written: then nothing was changed.
std::optional<Account> readAccount(std::string_view text) {
  std::optional<Account> account;
  for (const auto piece : std::views::split(text, '\n')) {
    const auto line = json::Unmarshal<JournalLine>(std::string_view(piece.begin(), piece.end()));
    if (!line) break;
    if (!account) {
      if (line->Kind != BeginLine) break;
      account = Account{{line->Operation, line->Subject, line->GameDir}, line->Tag};
    } else if (const auto action = actionOf(*line)) {
      account->Actions.push_back(*action);
    } else if (line->Kind == BackupLine) {
      account->BackupDir = line->Path;
    } else {
      account->Finished |= line->Kind == FinishedLine;
      account->Reverted |= line->Kind == RevertedLine;
    }
  }
  return account;
}

Status setBackupStatus(std::string_view dir, std::string_view from, std::string_view to) {
  const std::string recordPath = path::Join(dir, "backup.json");
  Backup backup = TRY(parseBackup(TRY(files::ReadAll(recordPath))));
  if (backup.Status != from) return {};
  backup.Status = to;
  return fsutil::AtomicWriteFile(recordPath, formatBackup(backup));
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

// A tag of random digits, which no other name holds by chance.
bool isTag(std::string_view tag) {
  return tag.size() == TagDigits && std::ranges::all_of(tag, [](char c) { return std::isxdigit(c & 0xFF); });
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
  Recoverer(const config::Paths& paths, logging::Logger& log, Account account)
      : paths_(paths), log_(log), account_(std::move(account)), recovery_{account_.Header} {}

  Recovery Run() {
    if (account_.Finished) {
      finishForwards();
    } else if (!account_.Reverted) {
      undo();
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
    if (account_.Header.Operation == InstallOperation && !account_.BackupDir.empty()) abandonBackup();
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
    if (!isTag(account_.Tag)) return;
    std::set<std::string> folders;
    for (const UndoAction& action : account_.Actions) folders.insert(path::Dir(action.Path));
    for (const std::string& folder : folders) {
      if (const Status removed = removeMarked(folder, temporaryInfix(account_.Tag)); !removed) fail(removed.error());
    }
    if (const Status removed = removeMarked(paths_.DownloadsDir, account_.Tag); !removed) fail(removed.error());
  }

  const config::Paths& paths_;
  logging::Logger& log_;
  Account account_;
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
  const auto text = io::ReadAll(*file, MaxJournalSize);
  if (!text) {
    log.Warn("recovery: {}", text.error());
    return std::nullopt;
  }
  const std::optional<Account> account = readAccount(*text);
  if (account && !gameDir.empty() && !samePath(account->Header.GameDir, gameDir)) return std::nullopt;

  std::optional<Recovery> recovery;
  if (account) {
    recovery = Recoverer(paths, log, *account).Run();
    logRecovery(log, *recovery);
    if (!recovery->Failures.empty()) return recovery;
    if (isTag(account->Tag)) Ignore(removeMarked(paths.JournalDir, account->Tag + "-"));
  }
  if (const Status removed = file->RemoveWhenClosed(); !removed) log.Warn("recovery: {}", removed.error());
  return recovery;
}

}  // namespace

Result<Journal> Journal::Begin(const config::Paths& paths, logging::Logger& log, JournalHeader header) {
  if (!header.GameDir.empty()) {
    for (const Recovery& recovery : RecoverJournals(paths, log, header.GameDir)) {
      if (!recovery.Failures.empty()) return Error(recovery.Message());
    }
  }
  TRY(files::MkdirAll(paths.JournalDir));
  std::string tag = fsutil::NewOperationID();
  if (!isTag(tag)) return Error("cannot name the work files of the operation: the system gives no random numbers");
  const calendar::Civil now = calendar::Now().ToCivil();
  const std::string name = fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}-{}{}", now.Year, now.Month, now.Day, now.Hour,
                                       now.Minute, now.Second, tag, JournalSuffix);
  Journal journal(TRY(files::File::CreateLocked(path::Join(paths.JournalDir, name))), tag);
  TRY(journal.append({
      .Kind = std::string(BeginLine),
      .Operation = std::move(header.Operation),
      .Subject = std::move(header.Subject),
      .GameDir = std::move(header.GameDir),
      .Tag = std::move(tag),
  }));
  return journal;
}

// The copies go first: the journal alone says that they are needed.
Journal::~Journal() {
  if (!file_.NativeHandle() || keep_) return;
  for (const std::string& copy : copies_) Ignore(files::Remove(copy));
  Ignore(file_.RemoveWhenClosed());
}

Status Journal::append(const JournalLine& line) {
  TRY(file_.Write(json::Marshal(line) + '\n'));
  return file_.Flush();
}

Status Journal::Record(const UndoAction& action) {
  return append({.Kind = std::string(nameOf(action.Type)),
                 .Path = action.Path,
                 .Source = action.Source,
                 .SHA256 = action.SHA256});
}

Status Journal::NoteBackup(std::string_view dir) {
  return append({.Kind = std::string(BackupLine), .Path = std::string(dir)});
}

Result<SavedFile> Journal::Keep(std::string_view path) {
  if (!TRY(ifExists(files::Stat(path)))) return SavedFile{std::string(path)};
  const std::string copy =
      path::Join(path::Dir(file_.Path()), fmt::format("{}-{}-{}", tag_, copies_.size(), path::Base(path)));
  copies_.push_back(copy);
  TRY(fsutil::CopyFile(copy, path));
  return SavedFile{std::string(path), copy};
}

Status Journal::Finish() { return append({.Kind = std::string(FinishedLine)}); }

void Journal::Settle() { Ignore(append({.Kind = std::string(RevertedLine)})); }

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

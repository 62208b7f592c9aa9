#include "update/updater/recovery.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <ranges>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/game/launch.h"
#include "platform/files/files.h"
#include "update/updater/backup_store.h"
#include "update/updater/disk.h"

namespace velqor::updater {
namespace {

std::string describeFailure(const UndoAction& action, const Error& failure) {
  switch (action.Type) {
    case UndoAction::Kind::Restore:
      return fmt::format("{} could not be put back (its saved copy is {}): {}", action.Path, action.Source, failure);
    case UndoAction::Kind::Rename:
      return fmt::format("{} could not be renamed back to {}: {}", action.Source, path::Base(action.Path), failure);
    case UndoAction::Kind::RestoreRecord:
      return fmt::format("the record of {} in {} could not be put back: {}", action.PatchID, action.Path, failure);
    default: return fmt::format("{} could not be removed: {}", action.Path, failure);
  }
}

// Removes whatever has `mark` in its name, in `dir` and, when `below`, in the folders below it. Links are not
// followed, and the folders are walked without recursion, however deep they go.
Status removeMarked(std::string_view dir, std::string_view mark, bool below = false) {
  Status status;
  std::vector<std::string> pending{std::string(dir)};
  while (!pending.empty()) {
    const std::string folder = std::move(pending.back());
    pending.pop_back();
    // A folder that cannot be listed now may still hold work, and so the journal stays for another try.
    const auto entries = files::ReadDir(folder);
    if (!entries) {
      if (status && !entries.Is(io::ErrNotExist)) status = entries.error();
      continue;
    }
    for (const files::DirEntry& entry : *entries) {
      const std::string path = path::Join(folder, entry.Name);
      if (entry.Name.contains(mark)) {
        const Status removed = files::RemoveAll(path);
        if (status && !removed) status = removed;
      } else if (below && entry.IsDir()) {
        pending.push_back(path);
      }
    }
  }
  return status;
}

// An earlier launcher's journal puts the whole index back, or removes it. An install or a rollback changed only the
// record of its patch, and that is all that it takes back now: installs into other game folders may have come since.
JournalAccount byRecord(JournalAccount account, std::string_view indexFile) {
  const std::string& operation = account.Header.Operation;
  if (operation != InstallOperation && operation != RollbackOperation) return account;
  for (UndoAction& action : account.Actions) {
    const bool wholeIndex = action.Type == UndoAction::Kind::Restore || action.Type == UndoAction::Kind::Remove;
    if (wholeIndex && samePath(action.Path, indexFile)) {
      action = {UndoAction::Kind::RestoreRecord, action.Path, action.Source, "", account.Header.Subject};
    }
  }
  return account;
}

class Recoverer {
 public:
  Recoverer(const config::Paths& paths, JournalAccount account, files::File& journal, bool cutShort)
      : paths_(paths),
        account_(byRecord(std::move(account), paths.InstalledIndexFile)),
        infix_(temporaryInfix(account_.Tag)),
        journal_(journal),
        cutShort_(cutShort),
        recovery_{account_.Header} {}

  Recovery Run() {
    if (account_.Finished) {
      finishForwards();
    } else {
      recovery_.Undone = true;
      recovery_.UndoneByItself = account_.RevertedByItself;
      recovery_.UndoFailed = account_.UndoFailed;
      if (!account_.Reverted && !undo()) return std::move(recovery_);
      if (account_.Header.Operation == InstallOperation) abandonBackup();
    }
    clearWork();
    if (recovery_.Uncleared.empty()) removeJournal();
    return std::move(recovery_);
  }

 private:
  void leave(Error error) { recovery_.Uncleared.push_back(std::move(error)); }

  Status setBackupStatus(std::string_view from, std::string_view to) const {
    StoredBackup backup = TRY(readBackup(account_.BackupDir));
    return backup.Record.Status == from ? markBackup(backup, to, infix_) : Status{};
  }

  // What remains is to say so in the backup's record.
  void finishForwards() {
    if (account_.BackupDir.empty()) return;
    Status marked;
    if (account_.Header.Operation == InstallOperation) marked = setBackupStatus(BackupPending, BackupCommitted);
    if (account_.Header.Operation == RollbackOperation) marked = setBackupStatus(BackupCommitted, BackupRolledBack);
    if (!marked) leave(marked.error().Wrapped("mark backup " + account_.BackupDir));
  }

  // Then the journal says so, before any of the copies that it points to can go.
  bool undo() {
    for (const UndoAction& action : std::views::reverse(account_.Actions)) {
      const auto done = UndoLog::Undo(action, infix_);
      if (!done) {
        recovery_.Failures.push_back(Error(describeFailure(action, done.error())).Concerning(action.File()));
      } else if (!done->empty()) {
        recovery_.Done.push_back(*done);
      }
    }
    if (!recovery_.Failures.empty()) return false;

    // A line that was cut short ends first, so that this one can be read.
    const std::string line = (cutShort_ ? "\n" : "") + revertedLine();
    Status noted = journal_.Write(line);
    if (noted) noted = journal_.Flush();
    if (!noted) recovery_.Failures.push_back(noted.error().Wrapped("the journal cannot record that all was undone"));
    return noted.has_value();
  }

  // A backup without its record holds only copies of files that were never changed.
  void abandonBackup() {
    if (account_.BackupDir.empty()) return;
    const Status marked = setBackupStatus(BackupPending, BackupRolledBack);
    if (marked.Is(io::ErrNotExist)) {
      if (const Status removed = files::RemoveAll(account_.BackupDir); !removed && !removed.Is(io::ErrNotExist)) {
        leave(removed.error());
      }
    } else if (!marked) {
      leave(marked.error().Wrapped("save backup status"));
    }
  }

  // The work folders and partial downloads, and the copies that were on their way into a folder.
  void clearWork() {
    if (!isJournalTag(account_.Tag)) return;
    std::set<std::string> folders{paths_.CacheDir, paths_.JournalDir};
    for (const UndoAction& action : account_.Actions) folders.insert(path::Dir(action.Path));
    for (const std::string& folder : folders) keep(removeMarked(folder, infix_));
    if (!account_.BackupDir.empty()) keep(removeMarked(account_.BackupDir, infix_, /*below=*/true));
    keep(removeMarked(paths_.DownloadsDir, account_.Tag));
  }

  // The copies go first, and the journal with its own handle, so that no other launcher can take it in between.
  void removeJournal() {
    if (isJournalTag(account_.Tag)) keep(removeMarked(paths_.JournalDir, account_.Tag + "-"));
    if (recovery_.Uncleared.empty()) keep(journal_.RemoveWhenClosed());
  }

  void keep(const Status& removed) {
    if (!removed) leave(removed.error());
  }

  const config::Paths& paths_;
  JournalAccount account_;
  std::string infix_;
  files::File& journal_;
  bool cutShort_;
  Recovery recovery_;
};

void logRecovery(logging::Logger& log, const Recovery& recovery) {
  const JournalHeader& header = recovery.Operation;
  if (recovery.UndoneByItself) {
    log.Info("recovery: clearing away the {} {} in {}, which had undone itself", header.Operation, header.Subject,
             header.GameDir);
  } else {
    const std::string_view direction = recovery.Undone ? "undoing" : "finishing";
    log.Info("recovery: {} the interrupted {} {} in {}", direction, header.Operation, header.Subject, header.GameDir);
  }
  for (const std::string& done : recovery.Done) log.Info("recovery: {}", done);
  for (const Error& failure : recovery.Failures) log.Error("recovery: {}", failure);
  for (const Error& left : recovery.Uncleared) log.Warn("recovery: left for the next start: {}", left);
}

// Says once in a run what keeps a journal waiting, since every change takes the claim and looks at the journals again.
void warnOnce(logging::Logger& log, const std::string& journalPath, const std::string& why) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  const std::lock_guard lock(mutex);
  if (warned.insert(journalPath + '\n' + why).second) log.Warn("recovery: {}", why);
}

// Its paths lead to where the folder was, and only there can it be put back.
Error movedAway(const JournalHeader& change) {
  return Errorf(
      "A change to the game folder was cut short while the folder was at {}, and it can be put back only there; "
      "once it is, the folder can be moved again.\nMove the game folder back to {}, then try again.",
      change.GameDir, change.GameDir);
}

// Another folder stands where the journal's own stood, and none of its paths may lead into that one.
Error otherInPlace(const JournalHeader& change) {
  return Errorf(
      "A change to the game folder was cut short while the folder was at {}, and another folder stands there now, so "
      "the change cannot be put back yet.\nMove that other folder aside and this one back to {}, then try again.",
      change.GameDir, change.GameDir);
}

// Nothing is put back under a game that runs: it may hold the very files, and would go on with half of them changed.
std::optional<Error> gameRunning(const JournalHeader& change) {
  const Result<bool> running = game::RunsIn(change.GameDir);
  if (running && !*running) return std::nullopt;
  if (!running) {
    return Errorf(
               "The launcher cannot tell whether the game is running: {}\nClose the game if it runs, then try again.",
               running.error())
        .Marked(ErrWaitsForGame);
  }
  return Errorf(
             "The game is running from {}, so a change to its folder that was cut short cannot be put back yet.\nClose "
             "the game; its files are then put back by themselves.",
             change.GameDir)
      .Marked(ErrWaitsForGame);
}

// What the recovery knows as it goes from the newest journal to the oldest.
struct Sweep {
  const config::Paths& Paths;
  logging::Logger& Log;
  const ChangeClaim& Claim;
  // A newer journal that could not be taken back. An older one that went back first could undo what it had left.
  std::optional<Error> HeldUp = std::nullopt;
};

Recovery recoverIn(const Sweep& sweep, const JournalAccount& account, files::File& file, const std::string& text) {
  Recovery recovery = Recoverer(sweep.Paths, account, file, !text.empty() && !text.ends_with('\n')).Run();
  logRecovery(sweep.Log, recovery);
  return recovery;
}

// Nothing of the journal is done, and what it holds up waits with it.
Recovery blocked(Sweep& sweep, JournalHeader header, Error why) {
  if (!sweep.HeldUp) {
    sweep.Log.Warn("recovery: {}", why);
    sweep.HeldUp = why;
  }
  return {.Operation = std::move(header), .Blocked = std::move(why)};
}

// Only the whole journal says what to undo.
Result<std::string> readWhole(files::File& file) {
  std::string text = TRY(io::ReadAll(file, io::MaxInMemory + 1), "read {}", file.Path());
  if (text.size() > io::MaxInMemory) return Errorf("read {}: {}", file.Path(), io::ErrTooLarge);
  return text;
}

// While the claim is held, a launcher that runs can be writing only the journal of a download, which takes no claim.
// So a journal of a game folder that cannot be taken is a dead one that another program keeps, and so is one that
// cannot even be read, since a launcher always lets others read its journal.
std::optional<Recovery> untaken(Sweep& sweep, const std::string& journalPath, const Error& failure) {
  auto reader = files::File::Open(journalPath);
  const auto text = reader ? readWhole(*reader) : Result<std::string>(reader.error());
  const std::optional<JournalAccount> account = text ? readJournal(*text) : std::nullopt;
  if (text && !account) return std::nullopt;  // not even its first line was written, so nothing was changed
  if (account && account->Header.GameDir.empty()) {
    if (!failure.Is(io::ErrInUse)) warnOnce(sweep.Log, journalPath, failure.Text());
    return std::nullopt;
  }
  const JournalHeader header = account ? account->Header : JournalHeader{};
  if (failure.Is(io::ErrInUse)) {
    return blocked(sweep, header,
                   Errorf("The launcher cannot take back an unfinished change, because another program has its record "
                          "{} open.\nClose that program, then try again.",
                          journalPath)
                       .CausedBy(failure));
  }
  return blocked(sweep, header, Errorf("The launcher cannot take back an unfinished change: {}", failure));
}

// Whether the folder at the journal's path is the one that it was written for, as far as its volume can tell: on one
// that keeps no folder's number, such as FAT, whatever folder stands there is, unless the journal saw another volume.
bool standsAtItsPath(const JournalHeader& change) {
  return GameFolderKey(change.GameDir, change.Folder).Matches(GameFolderKey(change.GameDir));
}

// The journal's folder is not at its path: it was moved, or went away with its drive, and another folder may stand
// there. Its change waits, and holds no other folder back, but the one that it was made in where that is claimed.
std::optional<Recovery> awayFromItsPath(Sweep& sweep, const std::string& journalPath, const JournalHeader& header,
                                        Error why) {
  const bool here = header.Folder && header.Folder == sweep.Claim.Folder();
  if (here) {
    warnOnce(sweep.Log, journalPath,
             fmt::format("the interrupted {} {} waits for its game folder, which was moved away from {}",
                         header.Operation, header.Subject, header.GameDir));
    return Recovery{.Operation = header, .Blocked = std::move(why)};
  }
  if (fsutil::IsDir(header.GameDir)) {
    warnOnce(sweep.Log, journalPath,
             fmt::format("the interrupted {} {} waits for the game folder that stood at {}, which is another folder "
                         "now; it is finished once its own is back",
                         header.Operation, header.Subject, header.GameDir));
  } else {
    warnOnce(sweep.Log, journalPath,
             fmt::format("the game folder {} is not there; the interrupted {} {} is finished once it is back",
                         header.GameDir, header.Operation, header.Subject));
  }
  return std::nullopt;
}

std::optional<Recovery> recover(Sweep& sweep, const std::string& journalPath) {
  auto file = files::File::OpenLocked(journalPath);
  // A reader, such as a virus scanner, may share it with the recovery.
  if (file.Is(io::ErrInUse)) file = files::File::OpenBesideReaders(journalPath);
  if (file.Is(io::ErrNotExist) || file.Is(files::ErrDeletePending)) return std::nullopt;  // gone, or going
  if (!file) return untaken(sweep, journalPath, file.error());
  const auto text = readWhole(*file);
  if (!text) return blocked(sweep, {}, Errorf("The launcher cannot take back an unfinished change: {}", text.error()));
  const std::optional<JournalAccount> account = readJournal(*text);
  if (!account) {
    // Not even its first line was written, so nothing was changed.
    if (const Status removed = file->RemoveWhenClosed(); !removed) sweep.Log.Warn("recovery: {}", removed.error());
    return std::nullopt;
  }
  const JournalHeader& header = account->Header;
  if (header.GameDir.empty()) return recoverIn(sweep, *account, *file, *text);
  if (!fsutil::IsDir(header.GameDir)) return awayFromItsPath(sweep, journalPath, header, movedAway(header));
  if (!standsAtItsPath(header)) return awayFromItsPath(sweep, journalPath, header, otherInPlace(header));
  if (sweep.HeldUp) return blocked(sweep, header, *sweep.HeldUp);

  // A launcher of another data folder may be changing that game folder; this holds it until the journal is taken back.
  std::optional<GameFolderClaim> folderClaim;
  if (!sweep.Claim.Covers(header.GameDir)) {
    auto taken = GameFolderClaim::Take(header.GameDir);
    if (!taken) {
      warnOnce(sweep.Log, journalPath,
               fmt::format("the interrupted {} {} in {} waits: {}", header.Operation, header.Subject, header.GameDir,
                           taken.error()));
      return std::nullopt;
    }
    folderClaim = std::move(*taken);
  }
  // The claim is on the folder that stands at the path now, which the player may have put there since the look. Where
  // its volume keeps no number, the path and the volume's serial are all that tell.
  const GameFolderClaim* standing = folderClaim ? &*folderClaim : sweep.Claim.Game();
  if (header.Folder && standing && !standing->MayBe(*header.Folder)) {
    return awayFromItsPath(sweep, journalPath, header, otherInPlace(header));
  }
  // It holds back only its own folder, whose older changes wait for the game too.
  if (auto running = gameRunning(header)) {
    warnOnce(sweep.Log, journalPath,
             fmt::format("the interrupted {} {} in {} waits while the game may be running", header.Operation,
                         header.Subject, header.GameDir));
    return Recovery{.Operation = header, .Blocked = *std::move(running)};
  }
  return recoverIn(sweep, *account, *file, *text);
}

// What the operation was doing, as a sentence names it; empty for one that changes no game folder.
std::string doingOf(const JournalHeader& operation) {
  const std::string_view name = operation.Subject;
  if (operation.Operation == InstallOperation) return fmt::format("installing {}", name);
  if (operation.Operation == RollbackOperation) return fmt::format("rolling back {}", name);
  if (operation.Operation == LoaderInstallOperation) return "installing the Velqor loader";
  if (operation.Operation == INIOperation) return fmt::format("writing {}", name);
  return "";
}

// How a sentence ends that tells that every change of the operation was taken back.
std::string_view putBack(std::string_view operation) {
  if (operation == InstallOperation) return "its previous files were put back.";
  if (operation == RollbackOperation) return "its files were put back as they were.";
  if (operation == INIOperation) return "it is as it was.";
  return "the previous loader files were put back.";
}

// The file that the first of the failures is about, as the player knows it: by its place in the game folder.
std::string heldFile(const JournalHeader& operation, std::span<const Error> failures) {
  const auto about = std::ranges::find_if(failures, [](const Error& failure) { return !failure.File().empty(); });
  if (about == failures.end()) return "";
  const std::string& file = about->File();
  const auto within = path::Rel(operation.GameDir, file);
  return within && !within->starts_with("..") ? *within : file;
}

// What could not be put back, and on a line of its own what the player can do about it, which names the file where
// that is known. An error of several lines lists each of them, so that the cause stays one line, which the interface
// translates whole.
std::string causeAndRetry(const JournalHeader& operation, std::span<const Error> failures) {
  const std::string held = heldFile(operation, failures);
  const std::string retry = held.empty()
                                ? "Close the game, or the program that has the file open, then try again."
                                : fmt::format("Close the game, or the program that has {} open, then try again.", held);
  std::vector<std::string_view> lines;
  for (const Error& failure : failures) std::ranges::copy(text::Split(failure.Text(), '\n'), std::back_inserter(lines));
  const std::string causes = text::Join(lines, "; ");
  return fmt::format("{}.\n{}", text::CauseBefore(causes, "."), retry);
}

}  // namespace

// An undo that failed in the operation's own run was told as such, and so is every recovery that goes on with it.
std::string Recovery::Message() const {
  if (Blocked) return Blocked->Text();
  const std::string doing = doingOf(Operation);
  // One that undid itself has told the player already.
  if (doing.empty() || UndoneByItself || (!Undone && Failures.empty())) return "";

  if (!Failures.empty()) {
    if (UndoFailed) return UndoFailedMessage(Operation, Failures);
    return fmt::format("The launcher stopped while {}, and not every file could be put back: {}", doing,
                       causeAndRetry(Operation, Failures));
  }
  if (UndoFailed) {
    return fmt::format("The undo of {} that had failed is now complete; {}", doing, putBack(Operation.Operation));
  }
  return fmt::format("The launcher stopped while {}; {}", doing, putBack(Operation.Operation));
}

std::string UndoFailedMessage(const JournalHeader& operation, std::span<const Error> failures) {
  return fmt::format("The launcher did not finish {}, and its undo could not put every file back: {}",
                     doingOf(operation), causeAndRetry(operation, failures));
}

namespace {

// The journals of the journal folder, the newest first by the number that begins each name.
std::vector<std::string> journalPaths(const config::Paths& paths) {
  std::vector<std::pair<uint32_t, std::string>> journals;
  for (const files::DirEntry& entry : files::ReadDir(paths.JournalDir).value_or(std::vector<files::DirEntry>{})) {
    if (!entry.IsDir() && entry.Name.ends_with(JournalSuffix)) {
      journals.emplace_back(journalNumber(entry.Name).value_or(0), path::Join(paths.JournalDir, entry.Name));
    }
  }
  std::ranges::sort(journals, std::greater{});
  std::vector<std::string> sorted;
  for (auto& [number, path] : journals) sorted.push_back(std::move(path));
  return sorted;
}

}  // namespace

std::vector<Recovery> RecoverJournals(const config::Paths& paths, logging::Logger& log, const ChangeClaim& claim) {
  std::vector<Recovery> recoveries;
  Sweep sweep{paths, log, claim};
  for (const std::string& journal : journalPaths(paths)) {
    if (auto recovery = recover(sweep, journal)) recoveries.push_back(*std::move(recovery));
  }
  return recoveries;
}

bool Concerns(const JournalHeader& change, const GameFolderKey& folder) {
  return change.GameDir.empty() || GameFolderKey(change.GameDir, change.Folder).Matches(folder);
}

Status ClaimedChanges::Ready() const {
  if (HeldBack) return *HeldBack;
  return {};
}

Result<ClaimedChanges> ClaimChanges(const config::Paths& paths, logging::Logger& log, std::string_view gameDir) {
  ClaimedChanges claimed{std::make_shared<const ChangeClaim>(TRY(ChangeClaim::Take(paths, gameDir)))};
  claimed.Recovered = RecoverJournals(paths, log, *claimed.Claim);
  const GameFolderKey claimedFolder(gameDir);
  for (const Recovery& recovery : claimed.Recovered) {
    if (!recovery.Settled() && Concerns(recovery.Operation, claimedFolder)) {
      claimed.HeldBack = Error(recovery.Message());
      break;
    }
  }
  return claimed;
}

std::vector<CutShortChange> CutShortChanges(const config::Paths& paths, std::string_view gameDir) {
  const GameFolderKey active(gameDir);
  std::vector<CutShortChange> changes;
  for (const std::string& journal : journalPaths(paths)) {
    auto file = files::File::Open(journal);
    if (file.Is(io::ErrNotExist) || file.Is(files::ErrDeletePending)) continue;  // gone, or going
    const auto text = file ? readWhole(*file) : Result<std::string>(file.error());
    const std::optional<JournalAccount> account = text ? readJournal(*text) : std::nullopt;
    if (!text) {
      changes.push_back({});
      continue;
    }
    // As the recovery would: a download changes no game folder, and a folder that is not at the journal's path waits,
    // unless it was moved to the active one.
    if (!account || account->Header.GameDir.empty()) continue;
    const JournalHeader& header = account->Header;
    const bool ofActive = header.Folder && GameFolderKey(header.GameDir, header.Folder).Matches(active);
    if (!fsutil::IsDir(header.GameDir)) {
      if (ofActive) changes.push_back({header, movedAway(header)});
    } else if (!standsAtItsPath(header)) {
      if (ofActive) changes.push_back({header, otherInPlace(header)});
    } else {
      changes.push_back({header});
    }
  }
  return changes;
}

}  // namespace velqor::updater

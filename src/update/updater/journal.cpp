#include "update/updater/journal.h"

#include <algorithm>

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"
#include "update/updater/recovery.h"

namespace velqor::updater {
namespace {

// One more than the journals that are there. For a game folder's journal no other is begun meanwhile, since that
// takes the claim.
uint32_t nextJournalNumber(std::string_view journalDir) {
  uint32_t last = 0;
  for (const files::DirEntry& entry : files::ReadDir(journalDir).value_or(std::vector<files::DirEntry>{})) {
    last = std::max(last, journalNumber(entry.Name).value_or(0));
  }
  return last + 1;
}

}  // namespace

Result<Journal> Journal::Begin(const config::Paths& paths, logging::Logger& log, const JournalHeader& header,
                               std::shared_ptr<const ChangeClaim> claim) {
  if (!header.GameDir.empty() && !claim) {
    const ClaimedChanges claimed = TRY(ClaimChanges(paths, log, header.GameDir));
    TRY(claimed.Ready());
    claim = claimed.Claim;
  }
  if (!header.GameDir.empty() && !claim->Covers(header.GameDir)) {
    return Errorf("the claim that was given is not that of {}", header.GameDir);
  }
  TRY(files::MkdirAll(paths.JournalDir));
  std::string tag = fsutil::NewOperationID();
  if (!isJournalTag(tag)) {
    return Error("cannot name the work files of the operation: the system gives no random numbers");
  }
  const std::string name = journalName(nextJournalNumber(paths.JournalDir), timeStampName(), tag);
  files::File file = TRY(files::File::CreateLocked(path::Join(paths.JournalDir, name)));
  // Known then also where the player moves it, on a volume that keeps the folder's number.
  JournalHeader begun = header;
  if (claim) begun.Folder = claim->Folder();
  Journal journal(std::move(file), std::move(tag), std::move(claim));
  TRY(journal.append(beginLine(begun, journal.Tag())));
  return journal;
}

Journal::Journal(files::File file, std::string tag, std::shared_ptr<const ChangeClaim> claim)
    : claim_(std::move(claim)), file_(std::move(file)), tag_(std::move(tag)), temporaryInfix_(temporaryInfix(tag_)) {}

// The copies go first: the journal alone says that they are needed. One that has changes which it does not say are
// done with stays for the next start, which takes them back.
Journal::~Journal() {
  if (!file_.NativeHandle() || keep_ || (recorded_ && !settled_)) return;
  for (const std::string& copy : copies_) Ignore(files::Remove(copy));
  Ignore(file_.RemoveWhenClosed());
}

Status Journal::append(std::string_view line) {
  TRY(file_.Write(line));
  return file_.Flush();
}

Status Journal::Record(const UndoAction& action) {
  recorded_ = true;
  return append(actionLine(action));
}

Status Journal::NoteBackup(std::string_view dir) { return append(backupLine(dir)); }

Result<SavedFile> Journal::Keep(std::string_view path) {
  if (!TRY(ifExists(files::Stat(path)))) return SavedFile{std::string(path)};
  const std::string copy =
      path::Join(path::Dir(file_.Path()), fmt::format("{}-{}-{}", tag_, copies_.size(), path::Base(path)));
  copies_.push_back(copy);
  TRY(fsutil::CopyFile(copy, path, temporaryInfix_));
  return SavedFile{std::string(path), copy};
}

Status Journal::Finish() {
  finishing_ = true;
  TRY(append(finishedLine()));
  settled_ = true;
  return {};
}

Status Journal::Undoing() {
  if (!finishing_) return {};
  const Status noted = append(undoingLine());
  if (!noted) {
    keep_ = true;
    return noted.error().Wrapped("the journal cannot record that the change is undone");
  }
  finishing_ = settled_ = false;
  return {};
}

void Journal::KeepAfterFailedUndo() {
  keep_ = true;
  Ignore(append(undoFailedLine()));
}

Status Journal::Settle() {
  const Status noted = append(revertedByItselfLine());
  if (!noted) {
    keep_ = true;
    return noted.error().Wrapped("the journal cannot record that the change was undone");
  }
  settled_ = true;
  return {};
}

}  // namespace velqor::updater

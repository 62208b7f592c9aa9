#include "update/updater/journal.h"

#include "base/path/path.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"
#include "update/updater/recovery.h"

namespace velqor::updater {

Result<Journal> Journal::Begin(const config::Paths& paths, logging::Logger& log, const JournalHeader& header) {
  if (!header.GameDir.empty()) {
    for (const Recovery& recovery : RecoverJournals(paths, log, header.GameDir)) {
      if (!recovery.Failures.empty()) return Error(recovery.Message());
    }
  }
  TRY(files::MkdirAll(paths.JournalDir));
  std::string tag = fsutil::NewOperationID();
  if (!isJournalTag(tag)) {
    return Error("cannot name the work files of the operation: the system gives no random numbers");
  }
  const std::string name = fmt::format("{}-{}{}", timeStampName(), tag, JournalSuffix);
  Journal journal(TRY(files::File::CreateLocked(path::Join(paths.JournalDir, name))), std::move(tag));
  TRY(journal.append(beginLine(header, journal.Tag())));
  return journal;
}

Journal::Journal(files::File file, std::string tag)
    : file_(std::move(file)), tag_(std::move(tag)), temporaryInfix_(temporaryInfix(tag_)) {}

// The copies go first: the journal alone says that they are needed.
Journal::~Journal() {
  if (!file_.NativeHandle() || keep_) return;
  for (const std::string& copy : copies_) Ignore(files::Remove(copy));
  Ignore(file_.RemoveWhenClosed());
}

Status Journal::append(std::string_view line) {
  TRY(file_.Write(line));
  return file_.Flush();
}

Status Journal::Record(const UndoAction& action) { return append(actionLine(action)); }

Status Journal::NoteBackup(std::string_view dir) { return append(backupLine(dir)); }

Result<SavedFile> Journal::Keep(std::string_view path) {
  if (!TRY(ifExists(files::Stat(path)))) return SavedFile{std::string(path)};
  const std::string copy =
      path::Join(path::Dir(file_.Path()), fmt::format("{}-{}-{}", tag_, copies_.size(), path::Base(path)));
  copies_.push_back(copy);
  TRY(fsutil::CopyFile(copy, path));
  return SavedFile{std::string(path), copy};
}

Status Journal::Finish() { return append(finishedLine()); }

void Journal::Settle() { Ignore(append(revertedLine())); }

}  // namespace velqor::updater

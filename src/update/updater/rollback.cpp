#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/hash.h"
#include "core/fsutil/paths.h"
#include "core/game/games.h"
#include "core/manifest/ids.h"
#include "core/patches/format.h"
#include "update/updater/backup_store.h"
#include "update/updater/corvana.h"
#include "update/updater/disk.h"
#include "update/updater/file_names.h"
#include "update/updater/journal.h"
#include "update/updater/journal_lines.h"
#include "update/updater/service.h"

namespace velqor::updater {
namespace {

// A path of the game folder that a rollback puts back as it was.
struct Step {
  std::string RelPath;                   // cleaned, with "/"
  const BackupFile* Former = nullptr;    // null when there was no file
  const StoredBackup* Source = nullptr;  // the backup that holds the copy of Former
  std::string Written = {};              // the SHA-256 of what the install put there, when its receipt lists the path
  SavedFile Current = {};
};

// By their cleaned paths in lower case, so that a path that the receipt and the backup spell in two ways is one step.
using StepsByPath = std::map<std::string, Step>;

Result<Step*> stepAt(StepsByPath& steps, std::string_view listed) {
  std::string relPath = TRY(fsutil::CleanRelativePath(listed));
  const std::string key = text::Lower(relPath);
  return &steps.try_emplace(key, Step{std::move(relPath)}).first->second;
}

// The install's files go, unless the backup has what they replaced. A path that both list is spelled as the backup
// spells it.
Result<StepsByPath> stepsFor(const StoredBackup& backup, const std::optional<patches::Record>& receipt) {
  StepsByPath steps;
  if (receipt) {
    for (const patches::FileRecord& file : receipt->Files) TRY(stepAt(steps, file.Path))->Written = file.SHA256;
  }
  for (const BackupFile& file : backup.Record.Files) {
    Step& step = *TRY(stepAt(steps, file.Path));
    step.RelPath = TRY(fsutil::CleanRelativePath(file.Path));
    step.Former = file.Existed ? &file : nullptr;
    step.Source = &backup;
  }
  return steps;
}

// What a backup found at that path, when it found a file.
const BackupFile* savedAt(const Backup& backup, std::string_view relPath) {
  const auto file = std::ranges::find_if(backup.Files, [&](const BackupFile& saved) {
    const auto listed = fsutil::CleanRelativePath(saved.Path);
    return listed && text::EqualFold(*listed, relPath);
  });
  return file != backup.Files.end() && file->Existed ? &*file : nullptr;
}

// A file that no longer has the bytes that the install wrote is another patch's now, or holds what the player has
// tuned since. So is one that stands where the install removed a file, or one that the receipt gives no digest for:
// nothing tells that it is the install's. A copy that cannot be read fails the rollback, which has changed nothing yet.
Result<bool> changedSinceInstall(const Step& step) {
  if (step.Current.Copy.empty()) return false;
  if (step.Written.empty()) return true;
  const std::string now = TRY(fsutil::HashFile(step.Current.Copy));
  return !text::EqualFold(now, step.Written);
}

// What the install wrote as the patch's module, which the player may have toggled or, for the special module, renamed
// since.
std::string moduleWritten(const std::optional<patches::Record>& receipt) {
  if (!receipt) return "";
  const auto file = std::ranges::find_if(receipt->Files, [&](const patches::FileRecord& written) {
    return patches::SamePatchPath(written.Path, receipt->PrimaryFile);
  });
  return file != receipt->Files.end() ? file->SHA256 : "";
}

// Only the backup that the receipt names holds what the patch's last install replaced. An older one would take the
// patch back too far, and remove files that the game had before it; so when that one is gone, or cannot be read,
// nothing is rolled back. The receipt of an earlier version names none, and then the newest backup of the patch is
// taken.
Result<StoredBackup> backupToRollBack(std::string_view backupsDir, std::string_view patchID,
                                      const std::optional<patches::Record>& receipt, logging::Logger& log) {
  if (!receipt || receipt->BackupID.empty()) {
    StoredBackup latest = TRY(latestBackup(backupsDir, patchID), "no rollback backup for {}", patchID);
    return latest;
  }
  auto named = namedBackup(backupsDir, receipt->BackupID, patchID);
  if (named) return named;
  log.Warn("rollback of {} refused: {}", patchID, named.error());
  return Errorf("The backup of the last install of {} is gone or cannot be read, so nothing was rolled back.", patchID)
      .Marked(ErrBackupUnusable);
}

// One rollback, from the choice of its backup on.
class Restoration {
 public:
  Restoration(const cancel::Context& context, const RollbackRequest& request, const config::Paths& paths,
              logging::Logger& log, Journal& journal, StoredBackup backup, patches::Index index)
      : context_(context),
        request_(request),
        paths_(paths),
        log_(log),
        journal_(journal),
        backup_(std::move(backup)),
        index_(std::move(index)),
        undo_(&journal) {}

  Result<RollbackResult> Run();

 private:
  Result<std::vector<Step>> makePlan(const std::optional<patches::Record>& receipt);
  Status traceFormer(Step& step);
  bool isOwnersInstallHere(const StoredBackup& owners, const BackupFile& former) const;
  bool ownerHasFile(const BackupFile& former, std::string_view relPath) const;
  Result<const StoredBackup*> ownersBackup(const BackupFile& former);
  Status checkSavedCopy(const Step& step) const;
  Result<std::vector<Step>> keepChangedFiles(std::vector<Step> steps);
  Result<std::string> findCorvana(const StepsByPath& steps, const std::optional<patches::Record>& receipt) const;
  std::string findToggledPrimary(const std::optional<patches::Record>& receipt) const;
  Result<SavedFile> saveCurrent(const std::string& relPath, std::string_view safetyDir) const;
  Status apply(std::span<const Step> steps);
  Status restore(const Step& step);
  Status remove(const Step& step);
  void finish();

  const cancel::Context& context_;
  const RollbackRequest& request_;
  const bool corvana_ = manifest::IsCorvana(request_.PatchID);
  const config::Paths& paths_;
  logging::Logger& log_;
  Journal& journal_;
  StoredBackup backup_;
  std::deque<StoredBackup> ownersBackups_;  // stays put while steps point into it
  patches::Index index_;
  UndoLog undo_;
  std::vector<std::string> kept_;
};

// Nothing in the game folder changes before every saved copy that would be put back has been found whole.
Result<RollbackResult> Restoration::Run() {
  std::vector<Step> steps = TRY(makePlan(index_.Get(request_.PatchID)));
  for (const Step& step : steps) TRY(checkSavedCopy(step));

  const std::string prefix = fmt::format("rollback-safety-{}-{}-", safeFilename(request_.PatchID), journal_.Tag());
  auto safetyDir = TRY(fsutil::TempPath::NewDir(paths_.DownloadsDir, prefix));
  for (Step& step : steps) step.Current = TRY(saveCurrent(step.RelPath, safetyDir.Path()));
  steps = TRY(keepChangedFiles(std::move(steps)));
  TRY(journal_.NoteBackup(backup_.Dir));

  const Status applied = apply(steps);
  if (!applied) return revertOrKeepCopies(undo_, applied.error(), "rollback safety restore failed", safetyDir, log_);
  finish();
  return RollbackResult{backup_.Record.PreviousVersion, backup_.Record.ID, std::move(kept_)};
}

// The module may have been renamed since its install, and must then go under its present name.
Result<std::vector<Step>> Restoration::makePlan(const std::optional<patches::Record>& receipt) {
  StepsByPath byPath = TRY(stepsFor(backup_, receipt));
  for (auto& [key, step] : byPath) TRY(traceFormer(step));
  const std::string module = corvana_ ? TRY(findCorvana(byPath, receipt)) : findToggledPrimary(receipt);
  if (!module.empty()) {
    Step& step = *TRY(stepAt(byPath, module));
    if (step.Written.empty()) step.Written = moduleWritten(receipt);
  }

  std::vector<Step> steps;
  for (auto& [key, step] : byPath) steps.push_back(std::move(step));
  std::ranges::sort(steps, {}, &Step::RelPath);
  return steps;
}

Result<std::string> Restoration::findCorvana(const StepsByPath& steps,
                                             const std::optional<patches::Record>& receipt) const {
  if (!receipt || !backupMatchesReceipt(backup_.Record, *receipt)) {
    return Error("Corvana backup does not match the installed receipt");
  }
  std::vector<std::string> relPaths;
  for (const auto& [key, step] : steps) relPaths.push_back(step.RelPath);
  std::string installed = TRY(
      installedCorvana(request_.GameDir, request_.PatchDir, game::SpecFor(request_.Game).Modules, std::move(relPaths)));
  TRY(verifyCorvanaReceipt(request_.GameDir, installed, *receipt));
  return installed;
}

// A copy of another patch's file goes back only while that patch still has those bytes there by its receipt. Once it
// has not, its own rollback or update has dealt with the file, and what stood before that patch's install is what
// the game had: the copy in that install's backup, which may in turn be a third patch's, or no file at all. A backup
// that is not named, is named twice on the way, is another patch's or was made in another game folder leads nowhere
// that can be trusted, so the copy in hand goes back, as it did before copies named their owners.
Status Restoration::traceFormer(Step& step) {
  std::set<std::string> seen{text::Lower(backup_.Record.ID)};
  while (step.Former && !step.Former->Owner.empty() && !ownerHasFile(*step.Former, step.RelPath)) {
    const BackupFile& former = *step.Former;
    if (former.OwnerBackup.empty() || !seen.insert(text::Lower(former.OwnerBackup)).second) return {};
    const StoredBackup* owners = TRY(ownersBackup(former));
    if (!owners) {
      step.Former = nullptr;  // gone: nothing tells what stood there before
      return {};
    }
    if (!isOwnersInstallHere(*owners, former)) return {};
    step.Former = savedAt(owners->Record, step.RelPath);
    step.Source = owners;
  }
  return {};
}

bool Restoration::isOwnersInstallHere(const StoredBackup& owners, const BackupFile& former) const {
  const Backup& record = owners.Record;
  const bool samePatch =
      text::EqualFold(manifest::CanonicalPatchID(record.PatchID), manifest::CanonicalPatchID(former.Owner));
  return samePatch && (record.GameDir.empty() || samePath(record.GameDir, request_.GameDir));
}

bool Restoration::ownerHasFile(const BackupFile& former, std::string_view relPath) const {
  const auto receipt = index_.Get(former.Owner);
  return receipt && receiptHasFile(*receipt, relPath, former.SHA256);
}

// A backup that is gone leaves nothing to put back. One that cannot be read may hold the game's own file, so nothing is
// rolled back until it can.
Result<const StoredBackup*> Restoration::ownersBackup(const BackupFile& former) {
  auto owners = ownerBackup(paths_.BackupsDir, former.OwnerBackup);
  if (!owners) {
    log_.Warn("rollback of {} refused: backup {}: {}", request_.PatchID, former.OwnerBackup, owners.error());
    return Errorf("The backup of {}'s install, which replaced {}, cannot be read, so nothing was rolled back.",
                  former.Owner, former.Path)
        .Marked(ErrBackupUnusable);
  }
  if (!*owners) {
    log_.Info("rollback of {}: the backup of {}'s install, which replaced {}, is gone", request_.PatchID, former.Owner,
              former.Path);
    return nullptr;
  }
  return &ownersBackups_.emplace_back(**std::move(owners));
}

std::string Restoration::findToggledPrimary(const std::optional<patches::Record>& receipt) const {
  const std::string toggled = receipt ? patches::OppositePatchPath(receipt->PrimaryFile) : "";
  const auto path = fsutil::SafeJoin(request_.GameDir, toggled);
  return path && mayBeFile(*path) ? toggled : "";
}

// A copy that a failing disk, a scanner or a slip of the hand has changed would put back neither the game's file nor
// the install's, and the one that the install put there would be gone with the safety copies.
Status Restoration::checkSavedCopy(const Step& step) const {
  if (!step.Former) return {};
  const BackupFile& former = *step.Former;
  const std::string copy = TRY(savedCopyPath(*step.Source, former.Path));
  const files::Info info = TRY(files::Stat(copy), "backup file {} is missing", former.Path);
  if (corvana_ && patches::IsPatchPath(former.Path)) TRY(verifySavedCorvana(backup_.Record, former, copy));
  if (info.Size != former.Size || !fsutil::HasHash(copy, former.SHA256)) {
    const std::string_view whose = step.Source == &backup_ ? request_.PatchID : step.Source->Record.PatchID;
    return Errorf("The saved copy of {} in the backup of {} is damaged, so nothing was rolled back.", step.RelPath,
                  whose)
        .Marked(ErrBackupUnusable);
  }
  return {};
}

// Another patch, or the player, may have changed a file since the install. It then stays as it is, and the result
// says so.
Result<std::vector<Step>> Restoration::keepChangedFiles(std::vector<Step> steps) {
  std::vector<Step> changing;
  for (Step& step : steps) {
    if (TRY(changedSinceInstall(step))) {
      log_.Info("rollback of {} keeps {}, which was changed since its install", request_.PatchID, step.RelPath);
      kept_.push_back(step.RelPath);
    } else {
      changing.push_back(std::move(step));
    }
  }
  return changing;
}

Result<SavedFile> Restoration::saveCurrent(const std::string& relPath, std::string_view safetyDir) const {
  const std::string path = TRY(fsutil::SafeJoin(request_.GameDir, relPath));
  const auto info = TRY(ifExists(files::Stat(path)));
  if (!info) return SavedFile{path};
  if (info->IsDir()) return Errorf("rollback target {} is a directory", relPath);
  const std::string copy = TRY(fsutil::SafeJoin(safetyDir, relPath));
  TRY(fsutil::CopyFile(copy, path));
  return SavedFile{path, copy};
}

// Saving the index comes last: once it is saved, the rollback stands.
Status Restoration::apply(std::span<const Step> steps) {
  int64_t done = 0;
  for (const Step& step : steps) {
    TRY(checkCancelled(context_));
    TRY(step.Former ? restore(step) : remove(step));
    report(request_.Progress, Stage::Rollback, ++done, std::ssize(steps), "Restoring previous files");
  }
  if (const auto& previous = backup_.Record.PreviousRecord) {
    index_.Set(*previous);
  } else {
    index_.Remove(request_.PatchID);
  }
  TRY(undo_.WillChangeRecord(TRY(journal_.Keep(paths_.InstalledIndexFile)), request_.PatchID,
                             index_.Get(request_.PatchID)),
      "restore installed index");
  TRY(index_.Save(paths_.InstalledIndexFile, journal_.TemporaryInfix()), "restore installed index");
  return journal_.Finish();
}

Status Restoration::restore(const Step& step) {
  const BackupFile& former = *step.Former;
  const SavedFile& current = step.Current;
  const std::string copy = TRY(savedCopyPath(*step.Source, former.Path));
  TRY(undo_.MakeFolders(path::Dir(current.Path)));
  TRY(undo_.WillChange(current));
  TRY(fsutil::CopyFile(current.Path, copy, undo_.TemporaryInfix()), "restore {}", former.Path);
  return {};
}

Status Restoration::remove(const Step& step) {
  TRY(undo_.WillChange(step.Current));
  TRY(removeIfExists(step.Current.Path), "remove {}", step.RelPath);
  return {};
}

// The rollback stands even when this fails. Its journal stays, and the next recovery, which comes before any other
// change, marks the backup, so that the same one is not rolled back again.
void Restoration::finish() {
  const Status marked = markBackup(backup_, BackupRolledBack, journal_.TemporaryInfix());
  if (!marked) {
    journal_.KeepForRecovery();
    log_.Warn("mark backup rolled back: {}; the next recovery does", marked.error());
  }
  log_.Info("rolled back patch {} using backup {}", request_.PatchID, backup_.Record.ID);
  report(request_.Progress, Stage::Done, 1, 1, "Rollback complete");
}

}  // namespace

Result<RollbackResult> Service::Rollback(const cancel::Context& context, const RollbackRequest& request) const {
  TRY(validateInstallPaths(request.GameDir, request.PatchDir));
  TRY(patches::CheckGameStopped(request.GameRunning));
  Journal journal = TRY(
      Journal::Begin(paths_, *log_, {std::string(RollbackOperation), request.PatchID, request.GameDir}, request.Claim));
  patches::Index index = TRY(patches::LoadIndex(paths_.InstalledIndexFile), "load installed index");
  StoredBackup backup = TRY(backupToRollBack(paths_.BackupsDir, request.PatchID, index.Get(request.PatchID), *log_));
  if (const std::string& dir = backup.Record.GameDir; !dir.empty() && !samePath(dir, request.GameDir)) {
    return Errorf("backup belongs to a different game directory: {}", dir);
  }
  TRY(checkCancelled(context));
  return Restoration(context, request, paths_, *log_, journal, std::move(backup), std::move(index)).Run();
}

Result<StoredBackup> Service::LatestBackup(std::string_view patchID) const {
  return latestBackup(paths_.BackupsDir, patchID);
}

std::set<std::string> Service::BackupIDs() const {
  std::set<std::string> ids;
  for (const auto& [key, name] : NewestBackups()) ids.insert(key);
  return ids;
}

std::map<std::string, std::string> Service::NewestBackups() const { return backups_->Newest(); }

std::optional<std::map<std::string, std::string>> Service::KnownNewestBackups() const {
  return backups_->NewestKnown();
}

Result<BackupsLook> Service::LookAtBackups() const {
  BackupsLook look;
  auto folder = files::Stamp(paths_.BackupsDir);
  if (!folder.Is(io::ErrNotExist)) look.Folder = TRY(std::move(folder));
  auto journals = files::ReadDirStamps(paths_.JournalDir);
  if (!journals.Is(io::ErrNotExist)) look.Journals = TRY(std::move(journals));
  std::erase_if(look.Journals, [](const files::StampedEntry& entry) {
    return entry.Type != files::Kind::Regular || !entry.Name.ends_with(JournalSuffix);
  });
  return look;
}

}  // namespace velqor::updater

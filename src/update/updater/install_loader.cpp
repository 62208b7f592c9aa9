/*
 * Installs the mod loader into the game folder from a downloaded package, and puts the old files
 * back when a step fails. InstallLoader opens a journal, makes sure that a new DLL name is free,
 * downloads the archive and hands it to Run. Run unpacks into a staging folder, so the game folder
 * is untouched until commitLoader has copied what will be replaced. Each change is noted in the
 * undo log before it is made, and finishing the journal is the last step that can still fail and
 * be undone.
 */
#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/fsutil/paths.h"
#include "core/game/games.h"
#include "update/updater/backup_store.h"
#include "update/updater/disk.h"
#include "update/updater/extract.h"
#include "update/updater/journal.h"
#include "update/updater/loader_archive.h"
#include "update/updater/package_download.h"
#include "update/updater/service.h"
#include "update/updater/undo.h"

namespace velqor::updater {
namespace {

constexpr std::string_view DefaultLoaderDLL = game::LoaderDLLNames.front();

// One loader install, from the downloaded archive on.
class LoaderInstallation {
 public:
  LoaderInstallation(const cancel::Context& context, const LoaderInstallRequest& request, const config::Paths& paths,
                     logging::Logger& log, Journal& journal)
      : context_(context), request_(request), paths_(paths), log_(log), journal_(journal), undo_(&journal) {}

  // A file under the new name is not the loader, which has another one, so it is not ours to replace.
  Status CheckNameIsFree() const;

  Status Run(std::string_view archivePath);

 private:
  // The loader's files as they were, in the order of the targets.
  struct Saved {
    // Parallel to the targets: apply pairs the two by index, so backUp adds one entry for each
    // target, even where no file stood.
    std::vector<SavedFile> Targets;
    // Set only when the loader changes its name, for then no target overwrites the old DLL and it
    // has to be removed.
    std::optional<SavedFile> PreviousDLL;
  };

  bool changesName() const;
  Status commitLoader(std::span<const Target> targets, std::string_view stagingDir);
  Result<Saved> backUp(std::span<const Target> targets, const std::string& backupDir);
  Result<SavedFile> save(std::string_view name, std::string copyPath) const;
  Status apply(std::span<const Target> targets, const Saved& saved, std::string_view stagingDir);

  const cancel::Context& context_;
  const LoaderInstallRequest& request_;
  // A view, either of the constant or of the request's own text, so the request must outlive this
  // object. It reads request_ and must stay declared after it, since members are initialized in
  // that order.
  const std::string_view dll_ = request_.LoaderDLL.empty() ? DefaultLoaderDLL : request_.LoaderDLL;
  const config::Paths& paths_;
  logging::Logger& log_;
  Journal& journal_;
  UndoLog undo_;
};

// Compares bare file names without regard to case: from "Version.dll" to "version.dll" is no
// change, from "version.dll" to "winhttp.dll" is one. An empty previous name means that there is
// no old DLL to remove.
bool LoaderInstallation::changesName() const {
  return !request_.PreviousDLL.empty() && !text::EqualFold(path::Base(request_.PreviousDLL), path::Base(dll_));
}

Status LoaderInstallation::CheckNameIsFree() const {
  // Under an unchanged name, a file found there is what this install replaces, so it is no
  // conflict.
  if (!changesName()) return {};
  const std::string path = TRY(fsutil::SafeJoin(request_.GameDir, path::Base(dll_)));
  if (!TRY(ifExists(files::Lstat(path)), "check loader DLL {}", text::Quote(dll_))) return {};
  return Errorf("unknown DLL {} was found in the game folder. Rename or move this DLL, then try again.",
                text::Quote(dll_));
}

Status LoaderInstallation::Run(std::string_view archivePath) {
  // The game may have been started during the download, after the check in InstallLoader.
  TRY(patches::CheckGameStopped(request_.GameRunning));
  zip::Archive archive = TRY(openArchive(archivePath), "open loader package");
  const auto targets = TRY(validateLoaderArchive(archive, request_.Entry, dll_));
  const auto staging =
      TRY(fsutil::TempPath::NewDir(paths_.DownloadsDir, fmt::format("loader-staging-{}-", journal_.Tag())));
  TRY(extractTargets(context_, archive, targets, staging.Path(), request_.Progress));
  TRY(commitLoader(targets, staging.Path()));

  report(request_.Progress, Stage::Done, 1, 1, "Loader installation complete");
  log_.Info("installed loader {} using {}", request_.Entry.Version, dll_);
  return {};
}

// What the loader replaces may be another tool's only copy of a DLL of the same name, so it is kept for good.
Status LoaderInstallation::commitLoader(std::span<const Target> targets, std::string_view stagingDir) {
  const std::string backupDir = path::Join(paths_.BackupsDir, newBackupID("loader"));
  // The journal learns of the folder before anything is written into it.
  TRY(journal_.NoteBackup(backupDir));
  auto saved = backUp(targets, backupDir);
  // A failed backup takes the same way out as a failed install, because backUp has already made
  // folders through the undo log.
  const Status applied = saved ? apply(targets, *saved, stagingDir) : Status(saved.error());
  if (!applied) return afterUndo(applied.error(), "loader rollback failed", undo_.Revert());
  return {};
}

Result<LoaderInstallation::Saved> LoaderInstallation::backUp(std::span<const Target> targets,
                                                             const std::string& backupDir) {
  TRY(undo_.MakeFolders(backupDir));
  Saved saved;
  for (const Target& target : targets) {
    saved.Targets.push_back(TRY(save(target.RelPath, path::Join(backupDir, target.RelPath))));
  }
  if (changesName()) {
    const std::string_view name = path::Base(request_.PreviousDLL);
    // The prefix keeps this copy apart from a target's copy that has the same name.
    saved.PreviousDLL = TRY(save(name, path::Join(backupDir, fmt::format("previous-{}", name))));
  }
  // Nothing was copied when none of the files existed, as on a first install, and then no empty
  // backup folder is left behind. Failing to remove it does not stop the install.
  if (const auto copies = files::ReadDir(backupDir); copies && copies->empty()) {
    Ignore(files::Remove(backupDir));
  } else {
    log_.Info("saved the loader files that are replaced in {}", backupDir);
  }
  return saved;
}

Result<SavedFile> LoaderInstallation::save(std::string_view name, std::string copyPath) const {
  const std::string path = TRY(fsutil::SafeJoin(request_.GameDir, name));
  const auto info = TRY(ifExists(files::Lstat(path)));
  // An entry without a copy records that no file stood at this path.
  if (!info) return SavedFile{path};
  // Lstat does not follow links, so a link is refused here just as a folder is, before anything in
  // the game folder has changed.
  if (!info->IsRegular()) return Errorf("loader target {} is not a regular file", name);
  TRY(fsutil::CopyFile(copyPath, path, journal_.TemporaryInfix()));
  return SavedFile{path, std::move(copyPath)};
}

Status LoaderInstallation::apply(std::span<const Target> targets, const Saved& saved, std::string_view stagingDir) {
  for (size_t i = 0; i < targets.size(); ++i) {
    // Cancelling between two files is an error like the others, so commitLoader undoes the files
    // that are already in place.
    TRY(checkCancelled(context_));
    const std::string staged = TRY(fsutil::SafeJoin(stagingDir, targets[i].RelPath));
    const SavedFile& file = saved.Targets[i];
    TRY(undo_.WillChange(file));
    // The old file is replaced in one step, so that the game is never without it. A read-only one would refuse that.
    Ignore(files::SetReadOnly(file.Path, false));
    TRY(fsutil::MoveFile(file.Path, staged, undo_.TemporaryInfix()), "install {}", targets[i].RelPath);
  }
  // The old DLL goes only after the new files are in place, so a failure among them leaves it
  // untouched.
  if (saved.PreviousDLL) {
    TRY(undo_.WillChange(*saved.PreviousDLL));
    TRY(removeIfExists(saved.PreviousDLL->Path), "remove previous loader {}", request_.PreviousDLL);
  }
  // An error from here still reaches commitLoader, which then undoes the whole install.
  return journal_.Finish();
}

}  // namespace

Result<LoaderInstallResult> Service::InstallLoader(const cancel::Context& context,
                                                   const LoaderInstallRequest& request) {
  TRY(checkGameDir(request.GameDir));
  TRY(patches::CheckGameStopped(request.GameRunning));
  Journal journal =
      TRY(Journal::Begin(paths_, *log_, {std::string(LoaderInstallOperation), "", request.GameDir}, request.Claim));
  LoaderInstallation installation(context, request, paths_, *log_, journal);
  // Checked before the download, so that a name conflict is reported without fetching the package
  // first.
  TRY(installation.CheckNameIsFree());
  const std::string archive = TRY(
      download(context, PackageDownload::Of(request.Entry), request.CatalogSource, request.Progress, journal.Tag()));
  TRY(installation.Run(archive));
  return LoaderInstallResult{request.Entry.Version};
}

}  // namespace velqor::updater

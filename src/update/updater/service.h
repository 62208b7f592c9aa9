#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/cancel/context.h"
#include "base/errors/result.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "platform/files/files.h"
#include "platform/locks/guarded.h"
#include "update/updater/backup.h"
#include "update/updater/errors.h"
#include "update/updater/journal.h"
#include "update/updater/launcher_release.h"
#include "update/updater/operations.h"
#include "update/updater/recovery.h"

namespace velqor::http {
class Client;
}

namespace velqor::updater {

class BackupRecords;
class PackagedINI;
struct PackageDownload;

// What the answers about backups rest on, as a look at the backups folder and one read of the journals see it. While
// two looks are equal, and the index has not been replaced either, those answers are the same. A backup's folder is
// made or removed in the backups folder, which changes that folder's times; and a record is rewritten in its backup's
// folder only by an operation, which also replaces the index, or by the recovery of one, whose journal is there until
// that recovery has cleared it.
struct BackupsLook {
  std::optional<files::StampedEntry> Folder;  // none before the first backup
  std::vector<files::StampedEntry> Journals;  // only they, and not the claim, which each change takes

  bool operator==(const BackupsLook&) const = default;
};

// The launcher's one way to the catalog service, and to changing a game folder with what comes from there.
//
// Every operation blocks its caller. Any thread may use the service. An install, a loader install or a rollback fails
// as ErrChangesClaimed while another one runs on the same data folder or game folder, in this process or another. When
// one of those fails, the game folder and the index of installed patches are as before, unless the error tests as
// ErrUndoFailed.
class Service {
 public:
  // Without a log nothing is logged; an empty version stands for that of this build.
  explicit Service(config::Paths paths, std::shared_ptr<logging::Logger> log = {},
                   std::string_view launcherVersion = {});
  ~Service();

  // Fetches and verifies the signed catalog, and stores it in the channel's encrypted cache.
  Result<FetchedCatalog> CheckSecure(const cancel::Context& context, std::string_view address,
                                     std::string_view channel);

  // None when the channel has no cache, or one of another address.
  Result<std::optional<FetchedCatalog>> LoadCache(std::string_view address, std::string_view channel) const;

  // Removes the plain caches of older launchers, which nothing can verify. Failures are only logged.
  void RemoveLegacyCaches() const;

  // Installs or updates a patch, and keeps what it replaces in a new backup.
  Result<InstallResult> Install(const cancel::Context& context, const InstallRequest& request);

  Result<LoaderInstallResult> InstallLoader(const cancel::Context& context, const LoaderInstallRequest& request);

  // Finishes the operations that a launcher which died had under way: backwards, unless their last change was made.
  // What could not be put back is tried again by the next call, and each change to that game folder fails until then.
  // While another launcher changes a game folder, this leaves all to it, and fails as ErrChangesClaimed. When the claim
  // cannot be taken for another cause, this fails with a sentence for the player; each change then fails too.
  Result<std::vector<Recovery>> TakeBackChanges() const;

  // The claim to change a game folder, for a change that the service does not make itself, such as renaming a module.
  // Fails as ErrChangesClaimed while another launcher on the same data folder changes one, or any launcher that folder.
  // When what a launcher that died left in that folder cannot be taken back, the claim is held, but Ready fails.
  Result<ClaimedChanges> ClaimChanges(std::string_view gameDir) const;

  // The changes that wait to be taken back, for when the claim cannot be taken, or is held for another game folder;
  // `gameDir` is the active one (see recovery.h).
  std::vector<CutShortChange> CutShortChanges(std::string_view gameDir) const;

  // The journal of a change that the caller makes itself with an UndoLog, such as writing an INI file. It holds the
  // claim: the caller's, or else one that it takes as ClaimChanges does.
  Result<Journal> BeginChange(const JournalHeader& header, std::shared_ptr<const ChangeClaim> claim = {}) const;

  // Undoes the patch's last install.
  Result<RollbackResult> Rollback(const cancel::Context& context, const RollbackRequest& request) const;

  // The newest committed backup of a patch. Fails as io::ErrNotExist when there is none.
  Result<StoredBackup> LatestBackup(std::string_view patchID) const;

  // The patches that can be rolled back, by their canonical ids in lower case.
  std::set<std::string> BackupIDs() const;

  // For each of those, the name of the folder of the backup that LatestBackup finds, unless its record is locked. Only
  // the records that are new or have changed since the last call are read.
  std::map<std::string, std::string> NewestBackups() const;

  // The same without reading any record, for a thread that must not wait for them: none when one would be read.
  std::optional<std::map<std::string, std::string>> KnownNewestBackups() const;

  // Costs the same whatever the number of backups.
  Result<BackupsLook> LookAtBackups() const;

  // The bytes of an INI file that the entry lists. The package is downloaded as for an install, which then reuses it.
  Result<std::string> ReadCatalogINI(const cancel::Context& context, const manifest::Patch& entry,
                                     const CatalogSource& source, std::string_view iniPath,
                                     const ProgressFunc& progress = {});
  Result<std::string> ReadLoaderCatalogINI(const cancel::Context& context, const manifest::LoaderUpdate& entry,
                                           const CatalogSource& source, std::string_view iniPath,
                                           const ProgressFunc& progress = {});

  // The newest release of the channel that is newer than the running launcher, if there is one.
  Result<std::optional<LauncherRelease>> FindLauncherUpdate(const cancel::Context& context,
                                                            std::string_view catalogAddress, std::string_view channel);

  // The file gets the name `destination` only once it has proved to be exactly that release.
  Status DownloadLauncherUpdate(const cancel::Context& context, const LauncherRelease& release,
                                std::string_view destination, const ProgressFunc& progress = {});

 private:
  struct VerifiedCatalog {
    CatalogSource Source;
    std::shared_ptr<const manifest::Manifest> Manifest;
  };

  // Also keeps the catalog as the verified one.
  Result<std::shared_ptr<const manifest::Manifest>> fetchPatchCatalog(const cancel::Context& context,
                                                                      const CatalogSource& source);
  Result<std::string> signedURL(const cancel::Context& context, const PackageDownload& package,
                                const CatalogSource& source);

  Result<std::string> archivePath(const PackageDownload& package) const;

  // Gives the path of the package's archive in the downloads folder. The partial download is named with the tag of the
  // operation's journal.
  Result<std::string> download(const cancel::Context& context, const PackageDownload& package,
                               const CatalogSource& source, const ProgressFunc& progress, std::string_view workTag);
  Result<std::string> readCatalogINI(const cancel::Context& context, const PackagedINI& ini,
                                     const PackageDownload& package, const CatalogSource& source,
                                     const ProgressFunc& progress);

  const config::Paths paths_;
  const std::shared_ptr<logging::Logger> log_;
  const std::unique_ptr<http::Client> client_;
  const std::string launcherVersion_;
  locks::Guarded<VerifiedCatalog> verified_;
  const std::unique_ptr<BackupRecords> backups_;
};

}  // namespace velqor::updater

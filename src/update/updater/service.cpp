#include "update/updater/service.h"

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "core/version/version.h"
#include "platform/files/files.h"
#include "update/updater/backup_store.h"
#include "update/updater/catalog_cache.h"
#include "update/updater/extract.h"
#include "update/updater/fetch.h"
#include "update/updater/journal.h"
#include "update/updater/package_download.h"
#include "update/updater/packaged_ini.h"
#include "update/updater/recovery.h"
#include "update/updater/signed_catalog.h"

namespace velqor::updater {

Service::Service(config::Paths paths, std::shared_ptr<logging::Logger> log, std::string_view launcherVersion)
    : paths_(std::move(paths)),
      log_(log ? std::move(log) : logging::NewNop()),
      client_(std::make_unique<http::Client>(clientOptions())),
      launcherVersion_(launcherVersion.empty() ? version::LauncherVersion() : launcherVersion),
      backups_(std::make_unique<BackupRecords>(paths_.BackupsDir)) {}

Service::~Service() = default;

Result<FetchedCatalog> Service::CheckSecure(const cancel::Context& context, std::string_view address,
                                            std::string_view channel) {
  const CatalogSource source{std::string(address), std::string(channel)};
  const auto catalog = TRY(fetchPatchCatalog(context, source));
  const FetchedCatalog fetched{catalog, calendar::Now()};
  if (const Status saved = saveCache(paths_, source, fetched); !saved) {
    log_->Warn("save signed manifest cache: {}", saved.error());
  }
  log_->Info("signed update check: schema={} patches={} channel={}", catalog->SchemaVersion, catalog->Patches.size(),
             channel);
  return fetched;
}

Result<std::optional<FetchedCatalog>> Service::LoadCache(std::string_view address, std::string_view channel) const {
  return loadCache(paths_, {std::string(address), std::string(channel)});
}

void Service::RemoveLegacyCaches() const { removeLegacyCaches(paths_, *log_); }

Result<std::vector<Recovery>> Service::TakeBackChanges() const {
  const auto claim = ChangeClaim::Take(paths_);
  if (claim.Is(ErrChangesClaimed)) {
    log_->Info("recovery: another launcher is changing a game folder, and finishes what any other left first");
    return claim.error();
  }
  if (!claim) {
    log_->Error("recovery: {}", claim.error());
    return claim.error();
  }
  return RecoverJournals(paths_, *log_, *claim);
}

Result<ClaimedChanges> Service::ClaimChanges(std::string_view gameDir) const {
  return updater::ClaimChanges(paths_, *log_, gameDir);
}

std::vector<CutShortChange> Service::CutShortChanges(std::string_view gameDir) const {
  return updater::CutShortChanges(paths_, gameDir);
}

Result<Journal> Service::BeginChange(const JournalHeader& header, std::shared_ptr<const ChangeClaim> claim) const {
  return Journal::Begin(paths_, *log_, header, std::move(claim));
}

Result<std::string> Service::ReadCatalogINI(const cancel::Context& context, const manifest::Patch& entry,
                                            const CatalogSource& source, std::string_view iniPath,
                                            const ProgressFunc& progress) {
  TRY(checkCancelled(context));
  const PackagedINI ini = TRY(PackagedINI::In(entry, iniPath));
  return readCatalogINI(context, ini, PackageDownload::Of(entry), source, progress);
}

Result<std::string> Service::ReadLoaderCatalogINI(const cancel::Context& context, const manifest::LoaderUpdate& entry,
                                                  const CatalogSource& source, std::string_view iniPath,
                                                  const ProgressFunc& progress) {
  TRY(checkCancelled(context));
  const PackagedINI ini = TRY(PackagedINI::In(entry, iniPath));
  return readCatalogINI(context, ini, PackageDownload::Of(entry), source, progress);
}

Result<std::shared_ptr<const manifest::Manifest>> Service::fetchPatchCatalog(const cancel::Context& context,
                                                                             const CatalogSource& source) {
  const SignedDocument document = TRY(getJSON(*client_, context, source.URL));
  auto catalog = std::make_shared<const manifest::Manifest>(TRY(openSignedCatalog(document.JWS, source.URL)));
  *verified_.Write() = {source, catalog};
  return catalog;
}

// A catalog from the cache does not count, so the first download after a start may have to fetch one.
Result<std::string> Service::signedURL(const cancel::Context& context, const PackageDownload& package,
                                       const CatalogSource& source) {
  VerifiedCatalog verified = *verified_.Read();
  if (!verified.Manifest || verified.Source != source) {
    TRY(checkCancelled(context));
    verified.Manifest = TRY(fetchPatchCatalog(context, source));
  }
  return package.SignedURL(*verified.Manifest, source.Channel);
}

// A folder at a package's name would stand in the way of every download of it, so the package then goes by a name that
// carries its whole hash. Whatever else downloads it finds the same name.
Result<std::string> Service::archivePath(const PackageDownload& package) const {
  const auto standsInTheWay = [](const std::string& path) {
    const auto info = files::Lstat(path);
    return info && !info->IsRegular();
  };
  const std::string usual = path::Join(paths_.DownloadsDir, package.Filename);
  if (!standsInTheWay(usual)) return usual;
  const std::string spare = path::Join(paths_.DownloadsDir, package.SpareFilename());
  if (!standsInTheWay(spare)) return spare;
  return Errorf("{} is a folder, where the launcher keeps a downloaded package.\nRemove the folder {}, then try again.",
                usual, usual);
}

Result<std::string> Service::download(const cancel::Context& context, const PackageDownload& package,
                                      const CatalogSource& source, const ProgressFunc& progress,
                                      std::string_view workTag) {
  TRY(checkCancelled(context));
  if (package.SHA256.empty()) return Error("package hash is missing");

  std::string archive = TRY(archivePath(package));
  if (fsutil::HasHash(archive, package.SHA256)) {
    report(progress, Stage::Download, package.Size, package.Size, "Using cached archive");
    return archive;
  }
  const std::string address = source.URL.empty() ? package.URL : TRY(signedURL(context, package, source));
  TRY(fetchFile(*client_, context, {address, package.SHA256, package.Size, workTag}, archive, progress));
  return archive;
}

// A cancellation wins over any failure that comes with it.
Result<std::string> Service::readCatalogINI(const cancel::Context& context, const PackagedINI& ini,
                                            const PackageDownload& package, const CatalogSource& source,
                                            const ProgressFunc& progress) {
  const Journal journal = TRY(Journal::Begin(paths_, *log_, {std::string(DownloadOperation)}));
  const Result<std::string> archivePath = download(context, package, source, progress, journal.Tag());
  TRY(checkCancelled(context));
  zip::Archive archive = TRY(openArchive(TRY(archivePath)), "open package");
  Result<std::string> bytes = ini.Read(context, archive);
  TRY(checkCancelled(context));
  return bytes;
}

}  // namespace velqor::updater

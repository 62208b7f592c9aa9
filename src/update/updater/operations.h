#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/calendar/calendar.h"
#include "core/manifest/manifest.h"
#include "core/patches/probe.h"
#include "update/updater/change_claim.h"
#include "update/updater/progress.h"

// What the service's operations take and give. The probe and the progress callback of a request may be left empty, and
// so may the claim: an operation then takes it itself, and with it takes back what dead operations left.
namespace velqor::updater {

struct FetchedCatalog {
  std::shared_ptr<const manifest::Manifest> Manifest;  // never null
  calendar::Time FetchedAt;
};

// The catalog that an entry was taken from. The package's address is looked up there again, so that only addresses of a
// catalog that this service has verified are fetched. Without a URL, the entry's own address is used.
struct CatalogSource {
  std::string URL = {};
  std::string Channel = {};

  bool operator==(const CatalogSource&) const = default;
};

struct InstallRequest {
  std::shared_ptr<const manifest::Manifest> Manifest = {};
  manifest::Patch Entry = {};
  std::string GameDir = {};
  std::string PatchDir = {};
  std::string Game = {};           // the game's id, whose kind of module the package must bring; empty for ORVIK
  std::string LoaderVersion = {};  // empty when it is unknown
  bool WasEnabled = true;          // the state that the patch is to end in
  // The patch's module as the patch folder shows it now, from the game folder with "/"; empty when there is none. The
  // update replaces it when the index has no record of the patch, as for a module that the player put there by hand.
  std::string InstalledModule = {};
  updater::CatalogSource CatalogSource = {};
  patches::GameRunningProbe GameRunning = {};
  ProgressFunc Progress = {};
  std::shared_ptr<const ChangeClaim> Claim = {};  // that the caller holds for this change
};

struct InstallResult {
  std::string Version;
  std::string BackupID;
  std::vector<std::string> Warnings;
  std::vector<std::string> Kept = {};  // of the last install, changed since, so left as they are; relative paths
};

struct LoaderInstallRequest {
  manifest::LoaderUpdate Entry = {};
  std::string GameDir = {};
  std::string LoaderDLL = {};    // the name to install the loader under; empty means "version.dll"
  std::string PreviousDLL = {};  // the name of the loader that is installed now, if any
  updater::CatalogSource CatalogSource = {};
  patches::GameRunningProbe GameRunning = {};
  ProgressFunc Progress = {};
  std::shared_ptr<const ChangeClaim> Claim = {};  // that the caller holds for this change
};

struct LoaderInstallResult {
  std::string Version;
};

struct RollbackRequest {
  std::string GameDir = {};
  std::string PatchDir = {};
  std::string PatchID = {};
  patches::GameRunningProbe GameRunning = {};
  ProgressFunc Progress = {};
  std::shared_ptr<const ChangeClaim> Claim = {};  // that the caller holds for this change
  std::string Game = {};  // the game's id, whose kind of module its special module is; empty for ORVIK
};

struct RollbackResult {
  std::string PreviousVersion;  // empty when the patch's first install was rolled back
  std::string BackupID;
  std::vector<std::string> Kept = {};  // changed since the install, so left as they are; relative paths
};

}  // namespace velqor::updater

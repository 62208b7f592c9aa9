#pragma once

#include <string>
#include <vector>

#include "support/catalog_service.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "support/temp_dir.h"
#include "support/zip_builder.h"
#include "update/updater/service.h"

namespace velqor::updater {

// What a start takes back. A claim that cannot be taken, but for another launcher's, fails the test.
inline std::vector<Recovery> recoverWith(const Service& service) { return support::Must(service.TakeBackChanges()); }

// The folder that a parent process hands to its child in VELQOR_SANDBOX_ROOT, or else a new one.
support::TempDir sandboxRoot();

// A game folder, a launcher's data folder and a service for them, all real and all temporary.
class Sandbox : public testing::Test {
 protected:
  Sandbox();

  // Requests for packages that already lie in the downloads folder, so that they need no server.
  InstallRequest offer(std::string_view id, std::string_view version, const support::Tree& files) const;
  InstallRequest offerUnlisted(std::string_view id, const std::vector<support::ZipEntry>& entries) const;
  InstallRequest offerModule(const std::string& id, const std::string& version, support::Tree moreFiles = {}) const;

  // Each DLL holds the text "<its name> <version>".
  LoaderInstallRequest offerLoader(const std::string& version, support::Tree moreFiles = {}) const;

  // A request for what the server's catalog offers now.
  InstallRequest fetchOffer(support::CatalogService& server, std::string_view id);

  Result<InstallResult> install(const InstallRequest& request) { return service_.Install({}, request); }
  Result<RollbackResult> rollBack(const std::string& id) { return service_.Rollback({}, {gameDir_, patchDir_, id}); }

  std::vector<Recovery> recover() const { return recoverWith(service_); }

  std::string inGame(std::string_view relPath) const;
  void writeGame(const support::Tree& files) const;
  void renameInGame(std::string_view from, std::string_view to) const;
  support::Tree game() const { return support::ReadTree(gameDir_); }

  std::optional<patches::Record> receipt(std::string_view id) const;
  std::string logText() const { return support::ReadFile(log_->Path()); }

  // The names of all but the archives in the downloads folder.
  std::vector<std::string> leftovers() const;

  const support::TempDir root_ = sandboxRoot();
  const support::ScopedEnv localData_{"LOCALAPPDATA", root_ / "local"};
  const std::string gameDir_ = root_ / "game";
  const std::string patchDir_ = root_ / "game/velqor";
  const config::Paths paths_ = config::NewPaths(root_.Path());
  const std::shared_ptr<logging::Logger> log_ = logging::New(root_ / "log.txt").Log;
  Service service_{paths_, log_, "1.0.0"};
};

inline std::string moduleBytes(const std::string& id, const std::string& version) {
  return support::MakeModule({.ID = id, .Version = version});
}

}  // namespace velqor::updater

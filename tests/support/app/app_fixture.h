#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "app/app.h"
#include "support/catalog_service.h"
#include "support/game_folder.h"

namespace velqor::support {

// The same for any App, such as another window on the same folders.
app::Snapshot WaitFor(const app::App& app, const std::function<bool(const app::Snapshot&)>& ready,
                      std::source_location where = std::source_location::current());
app::Snapshot Finish(const app::App& app, const Status& started,
                     std::source_location where = std::source_location::current());

// A launcher's folder with a game beside it, this test's own catalog service, and the App that runs on them. Fill the
// game and the service, then open. Windows only; failures throw.
class AppFixture {
 public:
  // For "drosk" a configuration is written whose only profile is for that game; for "orvik" the start is the first.
  explicit AppFixture(std::string_view game = "orvik");

  const GameFolder& Game() const { return game_; }
  const config::Paths& Paths() const { return paths_; }

  // Starts at its first use, which must come before Open.
  CatalogService& Service();

  // Edits the stored configuration, for the next Open.
  void Configure(const std::function<void(config::Config&)>& edit) const;

  // Closes any earlier App, opens one, and waits for its first scan; or for the start-up check, should that end first.
  app::App& Open();

  // Open with the network allowed, followed by CheckUpdates.
  app::App& OpenOnline();

  app::App& App() const { return *app_; }

  // Another window on the same folders, which has waited for its first scan. It outlives neither the fixture nor App.
  std::unique_ptr<app::App> OpenAnother() const;

  // The first snapshot that satisfies `ready`, which is asked again whenever the revision changes.
  app::Snapshot WaitFor(const std::function<bool(const app::Snapshot&)>& ready,
                        std::source_location where = std::source_location::current()) const {
    return support::WaitFor(*app_, ready, where);
  }

  // Waits for the end of the task that an operation has started: Finish(App().InstallPatch("id")).Message.
  app::Snapshot Finish(const Status& started, std::source_location where = std::source_location::current()) const {
    return support::Finish(*app_, started, where);
  }

  app::Snapshot CheckUpdates() const { return Finish(app_->CheckUpdates()); }
  app::Snapshot Rescan() const;

  // A copy of a current row.
  app::PatchView Row(std::string_view id) const;

  std::string Log() const { return ReadFile(app_->LogPath()); }

  // What a launcher that died wrote down before it installed `madeFile`, which it left with the given bytes. Gives
  // the journal's path.
  std::string LeaveDeadInstall(const std::string& madeFile, std::string_view bytes = "new",
                               std::string_view subject = "fog", std::string_view tag = "0123456789abcdef",
                               int number = 20261229) const;

 private:
  GameFolder game_;
  config::Paths paths_;
  ScopedEnv localAppData_;  // holds the key of the catalog cache
  std::optional<CatalogService> service_;
  std::unique_ptr<app::App> app_;
};

}  // namespace velqor::support

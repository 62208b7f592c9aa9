/*
 * Prepares folders, settings and a catalog service for a test, and runs the App on them. Settings
 * go through the configuration file, so they have to be written before the App that shall read
 * them is opened. OpenOnline shows the full order: service, configuration, App, update check.
 * Waiting is done by polling: WaitFor takes snapshots and compares revisions, and Finish, Rescan
 * and OpenAnother build on it with conditions of their own.
 */
#include "support/app/app_fixture.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/scans.h"
#include "base/path/path.h"
#include "platform/files/file.h"
#include "support/matchers.h"
#include "update/updater/journal_lines.h"

namespace velqor::support {

using namespace std::chrono_literals;

// The paths and the local data folder are derived from the game folder's parent, so game_ must be
// initialised before them.
AppFixture::AppFixture(std::string_view game)
    : game_(game),
      paths_(config::NewPaths(game_.Parent().Path())),
      localAppData_("LOCALAPPDATA", game_.Parent() / "local") {
  if (game == manifest::OrvikGame) return;
  Configure([&](config::Config& config) {
    config.Profiles = {{.ID = std::string(game), .Name = std::string(game), .Game = std::string(game)}};
    config.ActiveProfileID = game;
  });
}

CatalogService& AppFixture::Service() {
  if (!service_) service_.emplace(Transport::BuiltInOrigin);
  return *service_;
}

void AppFixture::Configure(const std::function<void(config::Config&)>& edit) const {
  config::Config config = config::Load(paths_.ConfigFile).Value;
  edit(config);
  Must(config::Save(paths_.ConfigFile, config));
}

app::App& AppFixture::Open() {
  // The old App is destroyed before the new one is opened; a plain assignment would have both
  // alive for a while.
  app_.reset();
  app_ = OpenAnother();
  return *app_;
}

app::App& AppFixture::OpenOnline() {
  // Called for its side effect: the service must have set the proxy variables before the App
  // opens.
  Service();
  Configure([](config::Config& config) {
    config.NetworkSetupPending = false;
    config.NetworkEnabled = true;
    config.CheckUpdatesOnStartup = false;
  });
  Open();
  const app::Snapshot checked = CheckUpdates();
  if (checked.CheckState != app::UpdateCheckState::OK) throw std::runtime_error(checked.Message);
  return *app_;
}

app::Snapshot WaitFor(const app::App& app, const std::function<bool(const app::Snapshot&)>& ready,
                      std::source_location where) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  for (app::Snapshot now = app.Snapshot();; now = app.Snapshot()) {
    if (ready(now)) return now;
    // Compares with the revision of the snapshot just judged, so a change made between that
    // snapshot and this line is noticed at once. The deadline counts from the start of the whole
    // wait, and a new revision does not renew it.
    while (app.Revision() == now.Revision) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error(fmt::format("{}:{}: waited in vain; task \"{}\", message \"{}\"", where.file_name(),
                                             where.line(), now.Task.Label, now.Message));
      }
      std::this_thread::sleep_for(1ms);
    }
  }
}

app::Snapshot Finish(const app::App& app, const Status& started, std::source_location where) {
  Must(started, where);
  return WaitFor(app, [](const app::Snapshot& now) { return !now.Task.Active; }, where);
}

std::unique_ptr<app::App> AppFixture::OpenAnother() const {
  auto another = Must(app::App::Open(paths_.LauncherDir));
  // The qualified name is needed: the member WaitFor would hide this function, and it looks at
  // app_, which is empty while Open is calling.
  support::WaitFor(*another, [](const app::Snapshot& now) { return now.Message != app::ScanningMessage; });
  return another;
}

std::string AppFixture::LeaveDeadInstall(const std::string& madeFile, std::string_view bytes, std::string_view subject,
                                         std::string_view tag, int number) const {
  // As a launcher of this version begins it, with the folder's identity.
  const files::Identity folder = Must(Must(files::File::Open(game_.Path())).Stat()).ID;
  const std::string begin =
      updater::beginLine({std::string(updater::InstallOperation), std::string(subject), game_.Path(), folder}, tag);
  const std::string remove = updater::actionLine({updater::UndoAction::Kind::Remove, madeFile});
  // With the default number and tag the name is "20261229-101500-0123456789abcdef.journal".
  const std::string journal = path::Join(paths_.JournalDir, fmt::format("{}-101500-{}.journal", number, tag));
  WriteFile(journal, begin + remove);
  WriteFile(madeFile, bytes);
  return journal;
}

app::Snapshot AppFixture::Rescan() const {
  const auto before = app_->Snapshot().Patches;
  app_->RefreshPatches();
  return WaitFor([&](const app::Snapshot& now) { return now.Patches != before; });
}

app::PatchView AppFixture::Row(std::string_view id) const {
  // Keeps hold of the list after the temporary snapshot is gone, because `row` points into it
  // until the copy is returned.
  const auto rows = app_->Snapshot().Patches;
  const app::PatchView* row = app::FindRow(*rows, id);
  if (!row) throw std::runtime_error(fmt::format("no row has the id {}", id));
  return *row;
}

}  // namespace velqor::support

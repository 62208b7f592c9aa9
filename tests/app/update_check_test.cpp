#include "support/app/app_fixture.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

TEST(UpdateCheck, TheNetworkQuestionIsAnsweredOnce) {
  AppFixture fixture;
  App& app = fixture.Open();
  ASSERT_THAT(app.CompleteNetworkSetup(false, true), Succeeds());
  const Snapshot answered = app.Snapshot();
  EXPECT_FALSE(answered.Task.Active || answered.Config.NetworkSetupPending || answered.Config.NetworkEnabled ||
               answered.Config.CheckUpdatesOnStartup);
  EXPECT_EQ(config::Load(fixture.Paths().ConfigFile).Value, answered.Config);
  EXPECT_THAT(app.CompleteNetworkSetup(true, true), Succeeds());
  EXPECT_EQ(app.Revision(), answered.Revision);
}

TEST(UpdateCheck, AFailedOrCancelledCheckKeepsTheCatalog) {
  AppFixture fixture;
  CatalogService& service = fixture.Service();
  service.PublishModule({"fog"});
  App& app = fixture.OpenOnline();
  const Snapshot loaded = app.Snapshot();
  EXPECT_EQ(loaded.Launcher.State, UpdateCheckState::None);
  EXPECT_THAT(service.Requests(CatalogService::ReleasesPath), IsEmpty()) << "in a development build";

  service.Misbehave(CatalogService::CatalogPath, Fault::WrongGame);
  const Snapshot failed = fixture.CheckUpdates();
  EXPECT_EQ(failed.CheckState, UpdateCheckState::Failed);
  EXPECT_EQ(failed.CheckMessage, "catalog is for drosk, but the active profile is orvik");
  EXPECT_EQ(failed.Message, "Patch catalog check failed: " + failed.CheckMessage);

  service.Misbehave(CatalogService::CatalogPath, Fault::StallHeaders);
  ASSERT_THAT(app.CheckUpdates(), Succeeds());
  service.WaitForRequest(CatalogService::CatalogPath, 3);
  EXPECT_EQ(app.Snapshot().CheckState, UpdateCheckState::Checking);
  EXPECT_EQ(app.Snapshot().Task.Progress, TaskState::Indeterminate);
  EXPECT_THAT(app.CheckUpdates(), FailsWith("another operation is already running"));
  EXPECT_THAT(app.SaveSettings(loaded.Config), FailsWith("wait for the current operation to finish"));
  EXPECT_THAT(app.TogglePatch("fog", true, false), FailsWith("patch is not installed")) << "a check changes no files";
  app.CancelTask();
  const Snapshot cancelled = fixture.Finish({});
  EXPECT_EQ(cancelled.CheckState, UpdateCheckState::Idle);
  EXPECT_EQ(cancelled.Message, "Update check cancelled.");
  EXPECT_EQ(cancelled.Patches, loaded.Patches);
  EXPECT_EQ(app.CheckCachedAt(), loaded.CatalogFetched);
}

TEST(UpdateCheck, TheNextStartHasTheCachedCatalogAndChecksWhenAsked) {
  AppFixture fixture;
  fixture.Service().PublishModule({"fog"});
  fixture.OpenOnline();
  fixture.Service().PublishModule({"rain"});
  const Snapshot cached = fixture.Open().Snapshot();
  EXPECT_EQ(cached.CheckState, UpdateCheckState::Cached);
  EXPECT_EQ(cached.Patches->size(), 1u);
  EXPECT_EQ(fixture.Finish(fixture.App().InstallPatch("fog")).Message, "Installed fog 1.0.");

  fixture.Configure([](config::Config& config) { config.CheckUpdatesOnStartup = true; });
  fixture.Open();
  EXPECT_EQ(fixture.Finish({}).CatalogCount, 2u);
}

}  // namespace
}  // namespace velqor::app

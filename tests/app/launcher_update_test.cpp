#include <windows.h>

#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

constexpr const char* StaleOffer = "this launcher offer is no longer available; check for updates again";

std::function<Status(const cancel::Context&)> handOff;

class LauncherOffer : public Test {
 protected:
  updater::LauncherRelease offer() {
    fixture_.Service().PublishRelease({"9.0.0", "a newer launcher"});
    const LauncherUpdate found = fixture_.OpenOnline().Snapshot().Launcher;
    EXPECT_EQ(found.State, UpdateCheckState::OK) << found.Error;
    EXPECT_EQ(found.Release.Version, "9.0.0");
    return found.Release;
  }

  AppFixture fixture_;
};

TEST_F(LauncherOffer, OnlyTheOfferedReleaseCanBeSkippedAndOnlyOnce) {
  const updater::LauncherRelease release = offer();
  App& app = fixture_.App();
  updater::LauncherRelease forged = release;
  forged.SHA256.assign(64, '0');
  EXPECT_THAT(app.InstallLauncherUpdate(forged), FailsWith(StaleOffer));

  EXPECT_THAT(app.SkipLauncherUpdate(release), Succeeds());
  EXPECT_EQ(config::Load(fixture_.Paths().ConfigFile).Value.SkippedLauncherVersion, "9.0.0");
  EXPECT_THAT(app.SkipLauncherUpdate(release), FailsWith(StaleOffer));
  EXPECT_THAT(app.InstallLauncherUpdate(release), FailsWith(StaleOffer));
}

TEST_F(LauncherOffer, LapsesWhenTheNetworkIsSwitchedOff) {
  const updater::LauncherRelease release = offer();
  App& app = fixture_.App();
  config::Config edited = app.Snapshot().Config;
  for (const bool enabled : {false, true}) {
    edited.NetworkEnabled = enabled;
    Must(app.SaveSettings(edited));
    EXPECT_THAT(app.InstallLauncherUpdate(release),
                FailsWith(enabled ? StaleOffer : "network update checks are disabled in Settings"));
  }
}

TEST_F(LauncherOffer, AfterTheHandoffNothingElseStarts) {
  const updater::LauncherRelease release = offer();
  App& app = fixture_.App();
  handOff = [](const cancel::Context&) { return Errorf("no room"); };
  EXPECT_EQ(fixture_.Finish(app.InstallLauncherUpdate(release)).Message, "Launcher update failed: no room");

  handOff = [](const cancel::Context& context) { return context.Sleep(std::chrono::minutes(1)); };
  Must(app.InstallLauncherUpdate(release));
  EXPECT_THAT(app.SkipLauncherUpdate(release), FailsWith("another operation is already running"));
  app.CancelTask();
  EXPECT_EQ(fixture_.Finish({}).Message, "Launcher update cancelled.");

  handOff = [](const cancel::Context&) { return Status{}; };
  Must(app.InstallLauncherUpdate(release));
  const Snapshot pending = fixture_.WaitFor([](const Snapshot& now) { return now.RestartPending; });
  EXPECT_TRUE(pending.Task.Active && pending.Task.Mutating && !pending.Task.Cancellable);
  EXPECT_THAT(app.InstallLauncherUpdate(release), FailsWith("the launcher is restarting"));
  EXPECT_THAT(app.CheckUpdates(), FailsWith("another operation is already running"));
  app.CancelTask();
  EXPECT_EQ(app.Revision(), pending.Revision);
}

TEST_F(LauncherOffer, TheCatalogShowsBeforeASlowLookupEnds) {
  offer();
  fixture_.Service().Misbehave(CatalogService::ReleasesPath, Fault::StallHeaders);
  Must(fixture_.App().CheckUpdates());
  const Snapshot half = fixture_.WaitFor([](const Snapshot& now) { return now.CheckState == UpdateCheckState::OK; });
  EXPECT_TRUE(half.Task.Active);
  EXPECT_EQ(half.Launcher.State, UpdateCheckState::Checking);
  fixture_.App().CancelTask();
  EXPECT_EQ(fixture_.Finish({}).Launcher.State, UpdateCheckState::Idle);
}

DWORD WINAPI nameUnsignedProgram(HMODULE, LPWSTR buffer, DWORD size) {
  return static_cast<DWORD>(win::Widen(FixturePath("orvik.exe")).copy(buffer, size));
}

TEST_F(LauncherOffer, NeverReachesAnUnsignedLauncher) {
  offer();
  const ImportHook hook("GetModuleFileNameW", nameUnsignedProgram);
  const Snapshot checked = fixture_.CheckUpdates();
  EXPECT_EQ(checked.Launcher.State, UpdateCheckState::Failed);
  EXPECT_THAT(checked.Launcher.Error, StartsWith("verify installed launcher signature: "));
  EXPECT_EQ(checked.MessageKind, MessageKind::Success);
  EXPECT_THAT(fixture_.Service().Requests(CatalogService::ReleasesPath), SizeIs(1));
}

}  // namespace
}  // namespace velqor::app

// Linked in the place of the real one, which would replace this very program.
velqor::Status velqor::selfupdate::Start(const cancel::Context& context, updater::Service*,
                                         const updater::LauncherRelease&, const updater::ProgressFunc&) {
  return app::handOff(context);
}

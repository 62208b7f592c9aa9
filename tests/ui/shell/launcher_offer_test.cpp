/*
 * Follows the offer of a newer launcher from the check that finds it to the restart. The fixture
 * publishes release 9.0.0 before an interface opens, so the check made by openOnline() already
 * meets it. The tests then postpone, skip, withdraw or accept the offer, and the replaced
 * selfupdate::Start lets the accepting one run to its end.
 */
#include "shell_test.h"
#include "update/selfupdate/selfupdate.h"

namespace velqor::ui {
namespace {

using namespace support;

constexpr std::string_view OfferTitle = "Launcher update available";

class Offer : public ShellTest {
 protected:
  Offer() { fixture_.Service().PublishRelease({"9.0.0", "a newer launcher"}); }

  void checkAgain() {
    ui_->Click("Check for Updates");
    // Waits for the check to end, so that what follows sees its result.
    ui_->AwaitTask();
  }
};

TEST_F(Offer, OpensByItselfOnceForEachCheckUntilItIsSkipped) {
  UIDriver& ui = openOnline();
  EXPECT_TRUE(ui.Shows(OfferTitle) && ui.Shows("Available version: 9.0.0"));
  ui.Click("Later");
  ui.Click("Settings");
  EXPECT_TRUE(!ui.HasDialog() && ui.Shows("Launcher 9.0.0 available"));

  checkAgain();
  // This button belongs to the dialog, so the click also proves that "Later" did not silence the
  // next check.
  ui.Click("Skip this version");
  EXPECT_EQ(stored().SkippedLauncherVersion, "9.0.0");
  checkAgain();
  EXPECT_TRUE(ui.Shows("Launcher 9.0.0 skipped"));
  EXPECT_FALSE(ui.HasDialog() || ui.Shows("Review update"));
}

TEST_F(Offer, IsWithdrawnWhenTheNetworkIsSwitchedOff) {
  UIDriver& ui = openOnline();
  ASSERT_TRUE(ui.Shows(OfferTitle));
  config::Config offline = stored();
  offline.NetworkEnabled = false;
  Must(fixture_.App().SaveSettings(offline));
  ui.Tick();
  EXPECT_FALSE(ui.HasDialog() || ui.Shows("Review update"));
}

TEST_F(Offer, AsksAboutEditsFirstAndEndsTheInterfaceForTheRestart) {
  UIDriver& ui = openOnline();
  ui.Click("Later");
  editSettings();
  ui.Click("Review update");
  ui.Click("Update and restart");
  ui.Click("Keep editing");
  // "Keep editing" must drop the update too, not just close the question.
  EXPECT_FALSE(fixture_.App().Snapshot().Task.Active);

  ui.Click("Review update");
  ui.Click("Update and restart");
  ui.Click("Discard changes");
  ui.Await([&] { return ui.Stopped(); });
}

TEST_F(Offer, AFailedCheckExplainsItself) {
  // Set before opening, since the first check runs then.
  fixture_.Service().AnswerStatus(CatalogService::ReleasesPath, 503);
  UIDriver& ui = openOnline();
  EXPECT_TRUE(!ui.HasDialog() && ui.Shows("Launcher check failed"));
  ui.Click("Error details");
  EXPECT_TRUE(ui.HasDialog() && ui.ShowsPart("503"));
}

}  // namespace
}  // namespace velqor::ui

// Linked in the place of the real one, which would replace this very program.
velqor::Status velqor::selfupdate::Start(const cancel::Context&, updater::Service*, const updater::LauncherRelease&,
                                         const updater::ProgressFunc&) {
  // Comes back at once with nothing replaced, which lets the restart test reach Stopped().
  return {};
}

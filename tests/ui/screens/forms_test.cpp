/*
 * Works the profile and settings forms as a player would, and compares the stored configuration
 * before and after. Controls are found by their text or through the layout classes, which are
 * worked out from the content area of the window. The thread through these tests is the difference
 * between the form and what is saved: edits stay in the form until a save, leaving a changed form
 * asks first, and a refused save keeps the edits.
 */
#include "screen_test.h"
#include "support/images/images.h"
#include "ui/screens/profiles/layout.h"
#include "ui/screens/settings/layout.h"

namespace velqor::ui::screens {
namespace {

using engine::Key;

class ProfilesTest : public ScreenTest {
 protected:
  ProfilesTest() {
    // Adds a second profile to the one that is already there, and does so before the window opens
    // and reads the configuration.
    fixture.Configure([&](config::Config& config) {
      config.Profiles.push_back({.ID = "rally", .Name = "Rally", .Game = "orvik", .Path = fixture.Game().Path()});
    });
    Open();
    ui->Click("Game Profiles");
  }

  ProfilesLayout Layout() { return ProfilesLayout(Content()); }
  engine::Color PixelAt(engine::Point point) { return ui->Picture().At(point.X, point.Y); }
};

TEST_F(ProfilesTest, CreatesSavesAndDeletesAProfile) {
  ui->Click(Layout().NewButton.Center());
  // The new profile is stored and made active at once, before anything is typed, which is how the
  // test learns its ID.
  const std::string id = Stored().ActiveProfileID;
  ASSERT_EQ(Stored().Profiles.size(), 3u);

  Retype(Layout().NameField, " Night ");
  ui->Click(Layout().Game.Center());
  ui->Click("DROSK");
  // Typed while no text field should have the focus. The comparison of the whole profile below
  // would reveal it in the name or the path.
  ui->Type("unheard");
  ui->Click("Racing");
  ui->Click("Save profile");
  EXPECT_EQ(Stored().Profile(id),
            (config::GameProfile{.ID = id, .Name = "Night", .Game = "drosk", .CoverPath = "builtin:racing"}));

  ui->Click("Delete");
  ui->Click("Delete profile");
  EXPECT_EQ(Stored().Profile(id), std::nullopt);
  EXPECT_FALSE(ui->Shows("Night"));
}

TEST_F(ProfilesTest, ARowLoadsTheFormAfterAskingAboutItsEdits) {
  const config::Config before = Stored();
  ui->Click("Rally");
  EXPECT_EQ(Stored(), before) << "choosing a row does not make its profile active";

  Retype(Layout().NameField, "");
  ui->Click(Layout().Row(0).Center());
  // The save fails for want of a name, so the form must stay on this profile, and the next
  // Retype() still edits it.
  ui->Click("Save");
  EXPECT_TRUE(ui->Shows("game profile name is required"));
  ui->Click("OK");
  Retype(Layout().NameField, "Gravel");
  ui->Click(Layout().Row(0).Center());
  ui->Click("Discard changes");
  EXPECT_FALSE(ui->Shows("Gravel"));
  EXPECT_EQ(Stored(), before);

  ui->Click("Rally");
  Retype(Layout().NameField, "Tarmac");
  // Saving is what makes the profile active; clicking its row did not.
  ui->Press(Key::Enter);
  EXPECT_EQ(Stored().ActiveProfile()->Name, "Tarmac");
  // Blanks at the ends are cut off before the comparison, so the form counts as unchanged.
  Retype(Layout().NameField, "Tarmac ");
  ui->Click("Settings");
  EXPECT_EQ(ui->ScreenID(), "settings") << "a form that was edited back has nothing to save";
}

TEST_F(ProfilesTest, ThePreviewFollowsTheFormAndTheAvatarWhatIsSaved) {
  // A point within the picture of the first row, whose profile is the one in the form.
  const engine::Point avatar = Layout().Row(0).TopLeft() + engine::Point{36, 32};
  const engine::Color oldAvatar = PixelAt(avatar);
  const engine::Color oldPreview = PixelAt(Layout().Preview.Center());
  const std::string cover = support::EncodePNG(support::SolidImage({8, 8}, {1, 200, 3}));
  support::WriteFile(fixture.Game().Parent() / "cover.png", cover);

  // No file has this name yet. Typing on completes it to cover.png, and the preview must follow
  // with each change.
  Retype(Layout().CoverField, "cover");
  EXPECT_TRUE(ui->Shows("NO COVER"));
  ui->Type(".png");
  EXPECT_EQ(PixelAt(Layout().Preview.Center()), (engine::Color{1, 200, 3}));
  EXPECT_EQ(PixelAt(avatar), oldAvatar);
  ui->Click("Save profile");
  EXPECT_EQ(PixelAt(avatar), (engine::Color{1, 200, 3}));
  ui->Click("Use EXE icon");
  EXPECT_EQ(PixelAt(Layout().Preview.Center()), oldPreview);
}

TEST_F(ProfilesTest, TheListScrollsWithinItsPanelAndKeepsTheFormsProfileInView) {
  // Stage 3 to Stage 10 join the two profiles that exist, ten in all and more than the panel can
  // show.
  fixture.Configure([](config::Config& config) {
    for (int i = 3; i <= 10; ++i) {
      config.Profiles.push_back(
          {.ID = fmt::format("stage-{}", i), .Name = fmt::format("Stage {}", i), .Game = "orvik"});
    }
  });
  Open();
  ui->Click("Game Profiles");
  const ProfilesLayout layout = Layout();
  // The list's columns, but down to the bottom of the content, so that a row drawn past the end of
  // the panel is caught too.
  const engine::Rect under{layout.List.Left, layout.List.Top, layout.List.Right, Content().Bottom};
  const auto rowsInTheList = [&] {
    int rows = 0;
    for (const support::DrawnText& drawn : ui->Texts()) {
      if (!under.Contains(drawn.Rect.TopLeft())) continue;
      // Each text must lie wholly within the list: cutting it with the list may not change it.
      EXPECT_EQ(drawn.Rect.Intersect(layout.List), drawn.Rect) << drawn.Text;
      rows += drawn.Text.starts_with("Stage ");
    }
    return rows;
  };
  EXPECT_GT(rowsInTheList(), 0);
  EXPECT_FALSE(ui->Shows("Stage 10"));

  ui->Wheel(layout.List.Center(), -1);
  EXPECT_GT(rowsInTheList(), 0);
  ui->Click("Stage 10");
  ui->Click("Save profile");
  EXPECT_EQ(Stored().ActiveProfileID, "stage-10");

  ui->Click({layout.ScrollTrack.Center().X, layout.ScrollTrack.Top});
  EXPECT_TRUE(ui->Shows("Rally"));
  ui->Click(layout.NewButton.Center());
  // The name also stands outside the list, hence the check of the place. The result is compared
  // with the end of a second Texts() call, so no step of the driver may come between the two.
  const auto created = std::ranges::find_if(ui->Texts(), [&](const support::DrawnText& drawn) {
    return drawn.Text == "New profile" && drawn.Rect.Intersect(layout.List) == drawn.Rect;
  });
  EXPECT_NE(created, ui->Texts().end()) << "the new row at the end of the list";
}

class SettingsTest : public ScreenTest {
 protected:
  SettingsLayout Layout() { return SettingsLayout(Content()); }
};

TEST_F(SettingsTest, SavesItsFiveSettingsAndNothingElse) {
  Open();
  // A copy of the whole configuration. The five fields are changed in it below, so a save that
  // touches any other field fails the comparison.
  config::Config expected = Stored();
  ui->Click("Settings");
  ui->Click("Beta");
  ui->Click(Layout().StartupToggle.Center());
  ui->Click(Layout().NetworkToggle.Center());
  // Tab has to bring the focus to the log field, since the text is typed without a click on it.
  ui->Press(Key::Tab);
  ui->Type(" own.log ");
  ui->Click("English");
  ui->Click("German");
  EXPECT_EQ(Stored(), expected);
  ui->Click("Save settings");

  expected.UpdateChannel = "beta";
  // Flips the value instead of setting it, so the test holds whatever the default is.
  expected.CheckUpdatesOnStartup ^= true;
  expected.NetworkEnabled ^= true;
  expected.LogPath = "own.log";
  expected.Language = "de";
  EXPECT_EQ(Stored(), expected);
  EXPECT_TRUE(ui->Shows("Einstellungen"));
}

// The player leaves a typo in the file while the window runs. Whichever screen saves next keeps the file first, and the
// message line goes on naming the copy after the screen has had its say.
TEST_F(SettingsTest, TheCopyThatASaveKeptStaysNamedOnTheMessageLine) {
  Open();
  const std::string file = fixture.Paths().ConfigFile;
  // Breaks the file first, then saves from the given screen. The extra tick lets that screen put
  // up its own message before the line is read.
  const auto messageAfter = [&](std::string_view typo, std::string_view screen, const std::function<void()>& save) {
    support::WriteFile(file, typo);
    ui->Click(screen);
    save();
    ui->Tick({});
    return fixture.App().Snapshot().Message;
  };
  const std::string kept = "The unreadable configuration was kept as: " + file;
  EXPECT_EQ(messageAfter("{\"language\": ", "Settings",
                         [&] {
                           ui->Click(Layout().StartupToggle.Center());
                           ui->Click("Save settings");
                         }),
            kept + ".bkp");
  // The first copy already has the name ending in .bkp, so the second gets a number and both
  // survive.
  EXPECT_EQ(messageAfter("{\"profiles\": [", "Game Profiles", [&] { ui->Click("Save profile"); }), kept + ".2.bkp");
  EXPECT_EQ(support::ReadFile(file + ".2.bkp"), "{\"profiles\": [");
}

TEST_F(SettingsTest, AsksBeforeLeavingOnlyWhenSomethingDiffers) {
  Open();
  ui->Click("Settings");
  // Picks the channel that is set already, so the form has no difference to ask about.
  ui->Click("Stable");
  ui->Click("Manage game profiles");
  EXPECT_EQ(ui->ScreenID(), "profiles");

  ui->Click("Settings");
  ui->Click("Beta");
  ui->Click("Manage game profiles");
  ui->Click("Keep editing");
  EXPECT_EQ(ui->ScreenID(), "settings");
  ui->Click("Manage game profiles");
  ui->Click("Save");
  EXPECT_EQ(ui->ScreenID(), "profiles");
  EXPECT_EQ(Stored().UpdateChannel, "beta");
}

TEST_F(SettingsTest, KeepsItsEditsWhileATaskForbidsSaving) {
  OpenOnline();
  // Keeps the update check waiting for an answer, so that a task is running while the form is
  // used.
  fixture.Service().Misbehave(support::CatalogService::CatalogPath, support::Fault::StallHeaders);
  support::Must(fixture.App().CheckUpdates());
  ui->Click("Settings");
  Retype(Layout().LogField, "own.log");
  // Enter tries to save and is told why it cannot. The button does nothing at all during a task,
  // so no dialog may follow the click on it.
  ui->Press(Key::Enter);
  EXPECT_TRUE(ui->Shows("wait for the current operation to finish"));
  ui->Click("OK");
  ui->Click("Save settings");
  EXPECT_FALSE(ui->HasDialog());

  fixture.Service().Behave();
  ui->AwaitTask();
  ui->Click("Save settings");
  EXPECT_EQ(Stored().LogPath, "own.log");
}

}  // namespace
}  // namespace velqor::ui::screens

/*
 * Opens the interface once offline and once online for each language, brings up one state after
 * another and has Visit check each at two window widths. Visit saves a picture and then goes
 * through the texts drawn in the content area, failing on one that ends in dots or touches
 * another. The states build on each other: the patch installed midway is the one whose changelog
 * is opened next.
 */
#include "screen_test.h"

// Walks through the screens with the sample catalog, in every language. The pictures stay in the build folder.
namespace velqor::ui::screens {
namespace {

using engine::Key;
using support::DrawnText;

class TourTest : public ScreenTest, public testing::WithParamInterface<const char*> {
 protected:
  TourTest() {
    fixture.Configure([](config::Config& config) {
      config.Language = GetParam();
      config.Profiles.push_back(
          {.ID = "rally", .Name = "Rally", .Game = "drosk", .Path = "D:\\DROSK", .CoverPath = "?"});
    });
    fixture.Game().AddLoader("1.9");
    fixture.Game().AddModule({.ID = "widescreen", .Version = "2.0.1"});
    fixture.Game().AddModule({.ID = "steady-frames", .Version = "1.4.2"});
    fixture.Game().AddModule({.ID = "classic-dials", .Version = "Unknown"}, false);
    // This file is no readable module; the visit "unreadable" selects it by its id.
    fixture.Game().Write("velqor/own.qvp", "no module");
    fixture.Service().PublishSamples();
  }

  void Visit(std::string_view state) {
    for (const int width : {1180, 1024}) {
      const std::string name = fmt::format("screens-{}-{}-{}", state, GetParam(), width);
      SCOPED_TRACE(name);
      ui->Resize({width, 760});
      ui->MoveTo({0, 0});
      ui->Save(name);
      expectLegibleTexts();
    }
  }

 private:
  // Only a path may be too long for its place.
  bool isCutShort(const std::string& text) {
    return text.ends_with("...") && text != ui->Context().T("Browse...") && !text.contains('\\');
  }

  void expectLegibleTexts() {
    std::vector<DrawnText> seen;
    for (const DrawnText& drawn : ui->Texts()) {
      if (!Content().Contains(drawn.Rect.TopLeft())) continue;
      EXPECT_FALSE(isCutShort(drawn.Text)) << drawn.Text;
      const engine::Rect ink = drawn.Rect.Inset(0, 1);  // the boxes of adjacent lines are rounded outwards
      // Only earlier texts are in `seen`, so each pair is compared once and no text is compared
      // with itself.
      for (const DrawnText& other : seen) {
        EXPECT_TRUE(ink.Intersect(other.Rect).Empty()) << drawn.Text << " overlaps " << other.Text;
      }
      seen.push_back(drawn);
    }
  }
};

TEST_P(TourTest, NoTextIsCutShortOrOverlapsAnother) {
  Open();
  Visit("offline");
  ui->Click(List().Tabs[3].Center());
  Visit("empty");

  // emplace evaluates fixture.OpenOnline() before it destroys the old driver, so without this
  // reset the old interface would still exist while the application is opened again.
  ui.reset();
  OpenOnline();
  Visit("loader");
  EXPECT_EQ(ui->Shows("Loader DLL"), GetParam() == std::string_view("en")) << "in the row and above its details";
  ui->Click("id: own");
  Visit("unreadable");
  ui->Click("Road Feel");
  Visit("available");
  ui->Press(Key::End);
  ui->Press(Key::Enter);
  ui->AwaitTask();
  Visit("installed");
  ui->Press(Key::C);
  Visit("changelog");

  // Navigation goes by ID because the captions of the entries differ by language.
  ui->Context().Navigate(core::ProfilesScreenID);
  Visit("profiles");
  ui->Click("Rally");
  Visit("no-cover");
  ui->Context().Navigate(core::SettingsScreenID);
  Visit("settings");
}

INSTANTIATE_TEST_SUITE_P(Languages, TourTest, testing::Values("en", "ru", "de", "ja"));

}  // namespace
}  // namespace velqor::ui::screens

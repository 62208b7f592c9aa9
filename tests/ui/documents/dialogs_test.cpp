/*
 * Drives the README, INI and notices dialogs through a simulated window and checks both the text
 * they show and the files they leave in the game folder. The fixture publishes one patch with two
 * INI files and then opens the window online. A test puts its own file in the game folder, opens
 * the dialog, clicks, and reads the disk again. Loading a catalog INI is a task, so tests that
 * need its text wait for the task first, and the others look at the dialog while the load hangs or
 * after it has failed.
 */
#include "fixtures.h"
#include "platform/files/files.h"
#include "support/app/app_fixture.h"
#include "support/matchers.h"
#include "support/ui/ui_driver.h"

namespace velqor::ui::documents {
namespace {

using engine::Key;
using namespace support;

constexpr std::string_view Camera = "velqor/camera.ini";
constexpr std::string_view Dials = "velqor/dials.ini";
// Differs from Edited in the second line only, so a comparison has one common line, one removed
// and one added.
constexpr std::string_view Offered = "[camera]\nview=55\n";
constexpr std::string_view Edited = "[camera]\nview=62\n";
constexpr std::string_view CatalogAlone = "Catalog INI · No installed INI to compare.";

class DocumentDialogs : public testing::Test {
 protected:
  DocumentDialogs() {
    // Has to be published before the window opens, so that the catalog it loads already lists the
    // patch.
    fixture.Service().PublishPatch({"wide",
                                    "1.0",
                                    {{"velqor/wide.qvp", MakeModule({"wide"})},
                                     {std::string(Camera), std::string(Offered)},
                                     {std::string(Dials), "round=1\n"}}});
    ui.emplace(fixture.OpenOnline());
  }

  // Returns after a single tick, with the load possibly still under way. Use showLoadedINI() when
  // the catalog text is needed.
  void showINI(std::string id = "wide", std::vector<std::string> paths = {std::string(Camera), std::string(Dials)}) {
    ui->Context().ShowINI(std::move(id), std::move(paths));
    ui->Tick();
  }

  void showLoadedINI() {
    showINI();
    ui->AwaitTask();
  }

  AppFixture fixture;
  // Optional because it can be made only after the constructor has published the patch. It is
  // declared after the fixture it works on and so is destroyed before it.
  std::optional<UIDriver> ui;
};

TEST_F(DocumentDialogs, AnINIIsComparedAndOverwrittenOnlyAfterAsking) {
  const std::string file = fixture.Game().Write(Camera, Edited);
  showLoadedINI();
  EXPECT_TRUE(ui->Shows("Installed INI") && ui->Shows("view=62"));

  ui->Click("Compare");
  EXPECT_TRUE(ui->Shows("- Installed INI    /    + Catalog INI"));
  EXPECT_TRUE(ui->Shows("  [camera]") && ui->Shows("- view=62") && ui->Shows("+ view=55"));

  ui->Click("Restore default");
  EXPECT_TRUE(ui->Shows("Replace installed INI?") && ui->Shows(Camera));
  ui->Press(Key::Escape);
  EXPECT_TRUE(ui->Shows("- view=62")) << "the dialog comes back as it was";
  EXPECT_EQ(ReadFile(file), Edited);
  ui->Click("Show installed INI");
  EXPECT_TRUE(ui->Shows("view=62"));

  ui->Click("Restore default");
  ui->Click("Overwrite");
  EXPECT_TRUE(ui->Shows("Catalog INI installed. Backup: camera.ini.bkp") && ui->Shows("view=55"));
  EXPECT_EQ(ReadFile(file), Offered);
  EXPECT_EQ(ReadFile(file + ".bkp"), Edited);
  ui->Click("Close");
  EXPECT_FALSE(ui->HasDialog());
}

// The copy of the player's settings must outlast a second restore that the player makes to be sure.
TEST_F(DocumentDialogs, RestoringTheDefaultAgainKeepsThePlayersCopy) {
  const std::string file = fixture.Game().Write(Camera, Edited);
  showLoadedINI();
  ui->Click("Restore default");
  ui->Click("Overwrite");
  ASSERT_EQ(ReadFile(file + ".bkp"), Edited);

  ui->Click("Restore default");
  EXPECT_FALSE(ui->Shows("Replace installed INI?")) << "nothing would be replaced";
  EXPECT_TRUE(ui->Shows("The file already holds the catalog INI.") && ui->Shows("view=55"));
  // Compares the whole folder: a second backup, or a first one overwritten with the catalog text,
  // would both show up here.
  EXPECT_EQ(ReadTree(fixture.Game() / "velqor"),
            (Tree{{"camera.ini", std::string(Offered)}, {"camera.ini.bkp", std::string(Edited)}}));
  ui->Save("ini-restored-again");
}

TEST_F(DocumentDialogs, EachPathIsShownAndInstalledByItself) {
  showLoadedINI();
  // The first path has nothing before it, so the click leaves camera.ini in view. The second ">"
  // further down does the same at the last path.
  ui->Click("<");
  EXPECT_TRUE(ui->Shows(Camera) && ui->Shows(CatalogAlone));
  ui->Click(">");
  ui->Await("round=1");
  // The text can appear before the task has ended, and Install needs the task to be over.
  ui->AwaitTask();
  ui->Click(">");
  // No dials.ini exists yet, so nothing is replaced and no question comes up.
  ui->Click("Install");
  EXPECT_TRUE(ui->Shows(Dials) && ui->Shows("Catalog INI installed."));
  EXPECT_EQ(ReadFile(fixture.Game() / Dials), "round=1\n");
  EXPECT_FALSE(fixture.Game().Files().contains(std::string(Camera)));
}

TEST_F(DocumentDialogs, TheINIDialogCopesWithChangesBehindItsBack) {
  const std::string file = fixture.Game().Write(Camera, Edited);
  showLoadedINI();
  // The file goes after the dialog has read it. Compare must look at the disk again and fall back
  // to the catalog text alone.
  Must(files::Remove(file));
  ui->Click("Compare");
  EXPECT_TRUE(ui->Shows(CatalogAlone) && ui->Shows("view=55"));

  fixture.Game().Write(Camera, Edited);
  // Makes a folder under the backup's name, so the backup cannot be written. The install must then
  // fail before it touches the player's file.
  fixture.Game().Write(std::string(Camera) + ".bkp/in the way", "");
  ui->Click("Install");
  ui->Click("Overwrite");
  EXPECT_TRUE(ui->Shows("Cannot install INI"));
  ui->Click("OK");
  EXPECT_TRUE(ui->Shows("Restore default"));
  EXPECT_EQ(ReadFile(file), Edited);
}

TEST_F(DocumentDialogs, WhileAnINILoadsTheButtonsWaitAndClosingCancels) {
  // Without an answer from the server the load stays unfinished for the whole test.
  fixture.Service().Misbehave(CatalogService::FilesPath, Fault::StallHeaders);
  showINI();
  for (const std::string_view button : {"Compare", "Install", "Open as file", ">"}) ui->Click(button);
  EXPECT_TRUE(ui->Shows(Camera) && ui->Shows("Loading catalog INI"));
  ui->Press(Key::Escape);
  EXPECT_FALSE(ui->HasDialog());
  // Cancelling takes effect in the background, so the task may be gone already or still be winding
  // down.
  const app::TaskState task = fixture.App().Snapshot().Task;
  EXPECT_TRUE(!task.Active || task.Detail == "Cancelling...");
}

TEST_F(DocumentDialogs, WhileTheGameRunsAnINICanBeComparedButNotInstalled) {
  fixture.Game().Write(Camera, Edited);
  fixture.Game().StartGame();
  showLoadedINI();
  ui->Await([&] { return ui->Context().Snapshot.Game.Running; });
  // Must open no question. If it did, the comparison asked for next would not come into view.
  ui->Click("Restore default");
  ui->Click("Compare");
  EXPECT_TRUE(ui->Shows("- view=62"));
}

TEST_F(DocumentDialogs, AFailedLoadLeavesTheInstalledINIInView) {
  // An unknown patch is refused at once, without a task to wait for. The 404 below is met only
  // once the load runs, and then the installed text stays in view with the reason above it.
  showINI("absent");
  EXPECT_TRUE(ui->Shows("Cannot open INI") && ui->Shows("patch is not present in the selected update channel"));

  fixture.Game().Write(Camera, Edited);
  fixture.Service().AnswerStatus(CatalogService::FilesPath, 404);
  showLoadedINI();
  EXPECT_TRUE(ui->ShowsPart("Installed INI · Cannot load catalog INI: ") && ui->Shows("view=62"));
}

TEST_F(DocumentDialogs, DocumentsScrollAndClose) {
  ui->Context().ShowReadme("# First\n\n" + Repeat("filler\n\n", 100) + "Last");
  ui->Tick();
  EXPECT_TRUE(ui->Shows("First") && !ui->Shows("Last"));
  ui->Press(Key::End);
  EXPECT_TRUE(ui->Shows("Last") && !ui->Shows("First"));

  // A plain file stands where a folder is needed, so the README cannot be written out for another
  // program to open.
  WriteFile(fixture.Paths().CacheDir + "/readme", "a file where the previews belong");
  ui->Click("Open as file");
  EXPECT_TRUE(ui->Shows("Cannot open README"));

  ui->Context().ShowNotices();
  ui->Tick();
  EXPECT_TRUE(ui->Shows("Zentrik for Windows: third-party notices") && !ui->Shows("Open as file"));
  ui->Click("Close");
  EXPECT_FALSE(ui->HasDialog());
}

}  // namespace
}  // namespace velqor::ui::documents

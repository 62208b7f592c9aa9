/*
 * Plays through the patch list, its detail pane and the changelog with mouse and keyboard, against
 * a game folder and a catalog service set up by each test. Modules are added and published first,
 * then the window opens, online where the catalog matters. Switching, installing and rolling back
 * finish in the background, so a test waits for the task or for the snapshot before it looks at
 * the result. Many checks concern input that must do nothing: during a task, while the game runs,
 * or when a control has just moved under the pointer.
 */
#include "screen_test.h"
#include "ui/screens/patches/wording.h"

namespace velqor::ui::screens {
namespace {

using engine::Key;
using engine::Point;
using engine::Rect;
using support::CatalogService;

class PatchesTest : public ScreenTest {
 protected:
  // The loader is row 0.
  RowLayout Row(std::string_view id, int index, int scroll = 0) {
    // The index counts the rows of the list as it is filtered now, and the scroll offset must be
    // the one the list really has. A wrong one yields a place where the row is not drawn.
    return {fixture.Row(id), List().Slot(index, scroll)};
  }

  // Only the selected patch is shown with "ID: " in capitals. The rows write "id: ", so the two
  // can be told apart.
  bool Selected(const std::string& id) { return ui->Shows("ID: " + id); }

  // From "p10" upwards, so that the names sort as the numbers do.
  void AddPatches(int count) {
    for (int i = 10; i < 10 + count; ++i) fixture.Game().AddModule({"p" + std::to_string(i)});
  }

  // The scan that follows a change may still be under way.
  void AwaitEnabled(std::string_view id, bool enabled) {
    // The row is used without a check, so the patch must be in the list for the whole wait.
    ui->Await([&] { return app::FindRow(*ui->Context().Snapshot.Patches, id)->Enabled == enabled; });
  }
};

TEST_F(PatchesTest, TabsAndTheFilterNarrowTheListAndKeepItsKeys) {
  fixture.Game().AddModule({"fog"});
  fixture.Game().AddModule({"rain"}, false);
  fixture.Service().PublishModule({"fog", "2.0"});
  fixture.Service().PublishModule({"snow"});
  OpenOnline();
  // The loader counts as installed and enabled. With fog and the disabled rain that makes three
  // and two, and snow is merely on offer.
  EXPECT_TRUE(ui->Shows("3 installed  ·  2 enabled  ·  1 updates"));
  EXPECT_TRUE(Selected("velqor.loader"));

  ui->Click(List().Tabs[2].Center());
  EXPECT_TRUE(Selected("fog") && ui->Shows("1.0  ->  2.0") && !ui->Shows("rain"));
  ui->Click(List().Tabs[3].Center());
  EXPECT_TRUE(Selected("snow") && ui->Shows("available 1.0") && !ui->Shows("fog"));

  ui->Click(List().Tabs[0].Center());
  // The blank and the capitals must not matter. The match is with the file names, which drops the
  // loader and leaves fog on top.
  Retype(List().FilterBox, " .QVP");
  // In the list these keys would move the selection, open the changelog, flip the switch and
  // install. With the focus in the filter field they must do none of that.
  for (const Key key : {Key::Down, Key::C, Key::Space, Key::Enter}) ui->Press(key);
  EXPECT_TRUE(Selected("fog") && ui->Shows("DESCRIPTION"));
  EXPECT_TRUE(fixture.Row("fog").Enabled);
  EXPECT_THAT(fixture.Service().Requests(CatalogService::FilesPath), testing::IsEmpty());
  ui->Type("?");
  EXPECT_TRUE(ui->Shows("No patches match this filter.") && !ui->Shows("DESCRIPTION"));
}

TEST_F(PatchesTest, TheSelectionFollowsItsPatchAndAFilterStartsAtTheTop) {
  AddPatches(30);
  Open();
  ui->Press(Key::End);
  // Sorts above p10 and so moves p39 down by one. The selection has to go by the patch and not by
  // its position.
  fixture.Game().AddModule({"added"});
  ui->Press(Key::F5);
  ui->Await("32 installed  ·  32 enabled  ·  0 updates");
  EXPECT_TRUE(Selected("p39") && ui->Shows("id: p39"));

  Retype(List().FilterBox, "qvp");
  EXPECT_TRUE(Selected("added") && ui->Shows("id: added"));
}

TEST_F(PatchesTest, ASwitchAsksBeforeItBreaksADependency) {
  fixture.Game().AddModule({"base"});
  fixture.Game().AddModule({.ID = "extra", .Dependencies = {{"base"}}});
  Open();
  ui->Press(Key::Space);
  EXPECT_FALSE(ui->HasDialog()) << "the loader has no switch";

  ui->Click(Row("base", 1).Toggle.Center());
  EXPECT_TRUE(ui->ShowsPart("extra depends on base"));
  ui->Click("Cancel");
  EXPECT_TRUE(fixture.Row("base").Enabled);
  // The cancelled question left base selected, so the keyboard asks the same question as the mouse
  // did.
  ui->Press(Key::Space);
  ui->Click("Disable anyway");
  AwaitEnabled("base", false);
  // A module is switched off by renaming its file.
  EXPECT_TRUE(fixture.Game().Files().contains("velqor/base.qvp.disabled"));

  fixture.Game().StartGame();
  ui->Await([&] { return ui->Context().Snapshot.Game.Running; });
  // Neither way of switching may work during a game, not even far enough to ask.
  ui->Click(Row("base", 1).Toggle.Center());
  ui->Press(Key::Space);
  EXPECT_FALSE(ui->HasDialog() || fixture.Row("base").Enabled);
}

TEST_F(PatchesTest, InstallsFromTheRowTheDetailPaneAndTheKeyboardAndRollsBack) {
  fixture.Game().AddModule({"fog"});
  for (const char* id : {"fog", "rain", "snow"}) fixture.Service().PublishModule({id, "2.0"});
  OpenOnline();

  // Holds the download of fog, so that the three attempts after it meet a running task.
  fixture.Service().Misbehave(CatalogService::FilesPath, support::Fault::StallHeaders);
  ui->Click(Row("fog", 1).Action.Center());
  ui->Click(Row("rain", 2).Action.Center());
  ui->Click(Detail("rain").ActionButton.Center());
  ui->Press(Key::Enter);
  EXPECT_FALSE(ui->HasDialog()) << "nothing else is tried while a task runs";
  fixture.Service().Behave();
  ui->AwaitTask();
  EXPECT_EQ(fixture.Row("fog").Version, "2.0");
  EXPECT_FALSE(fixture.Row("rain").Installed);

  ui->Click(Detail("rain").ActionButton.Center());
  ui->AwaitTask();
  // Moves from rain to snow, so that Enter installs a patch that has not been clicked.
  ui->Press(Key::Down);
  ui->Press(Key::Enter);
  ui->AwaitTask();
  EXPECT_TRUE(fixture.Row("rain").Installed && fixture.Row("snow").Installed);

  ui->Click("id: fog");
  ui->Click("Rollback");
  ui->AwaitTask();
  EXPECT_EQ(fixture.Row("fog").Version, "1.0");
}

// A double click on Rollback rolls the patch back once: its second click lands on Update, which took Rollback's place
// as the patch went back, and was not meant for it. A click of its own there updates.
TEST_F(PatchesTest, TheSecondClickOfADoubleClickDoesNothingOnAButtonThatTookThePlaceOfTheFirst) {
  fixture.Game().AddModule({"fog"});
  fixture.Service().PublishModule({"fog", "2.0"});
  OpenOnline();
  ui->Click("id: fog");
  ui->Click(Detail("fog").ActionButton.Center());
  ui->AwaitTask();
  ASSERT_EQ(fixture.Row("fog").Version, "2.0");

  const Point rollback = Detail("fog").RollbackButton.Center();
  ui->Click(rollback);
  ui->AwaitTask();
  ASSERT_EQ(fixture.Row("fog").Version, "1.0");
  // Makes sure that Update really lies under the old place of Rollback. Otherwise the clicks below
  // would miss it and prove nothing.
  ASSERT_TRUE(Detail("fog").ActionButton.Contains(rollback) && ui->Shows("Update"));
  ui->ClickAgain(rollback);
  EXPECT_FALSE(ui->Context().Snapshot.Task.Active);
  ui->ClickAgain(rollback);
  EXPECT_FALSE(ui->Context().Snapshot.Task.Active) << "a third click acts no more than the second";
  EXPECT_FALSE(ui->HasDialog());

  ui->Click(rollback);
  ui->AwaitTask();
  EXPECT_EQ(fixture.Row("fog").Version, "2.0");
}

// Among the updates, a patch leaves the list once it is updated, and the next one's Update takes the place of its
// button: a double click there updates the first patch only.
TEST_F(PatchesTest, TheSecondClickOfADoubleClickDoesNothingOnARowThatTookThePlaceOfTheFirst) {
  for (const char* id : {"fog", "rain"}) {
    fixture.Game().AddModule({id});
    fixture.Service().PublishModule({id, "2.0"});
  }
  OpenOnline();
  ui->Click(List().Tabs[2].Center());

  // The loader is not among the updates, so here fog is row 0.
  const Point update = Row("fog", 0).Action.Center();
  ui->Click(update);
  ui->AwaitTask();
  ASSERT_EQ(fixture.Row("fog").Version, "2.0");
  ASSERT_TRUE(Row("rain", 0).Action.Contains(update) && !ui->Shows("id: fog"));
  ui->ClickAgain(update);
  EXPECT_FALSE(ui->Context().Snapshot.Task.Active);
  ui->Press(Key::Enter);
  EXPECT_FALSE(ui->Context().Snapshot.Task.Active)
      << "the list selected rain by itself, and the player never picked it";

  ui->Click(update);
  ui->AwaitTask();
  EXPECT_EQ(fixture.Row("rain").Version, "2.0");
}

// The list sees no press while a dialog is open, but the window's guard does.
TEST_F(PatchesTest, TheSecondClickOfADoubleClickNeverActsThroughTheDialogThatTheFirstClosed) {
  // Needs z, which is not installed, so switching it on opens a question. The patch is off to
  // begin with.
  fixture.Game().AddModule({.ID = "c", .Dependencies = {{"z"}}}, false);
  for (const char* id : {"x", "y"}) fixture.Service().PublishModule({id});
  OpenOnline();
  ui->Click(Row("c", 1).Toggle.Center());
  const Point enable = ui->Find("Enable anyway").Center();
  // The rows are the loader, c, x and y. The button of the dialog must lie right over y's Install,
  // or the second click would prove nothing.
  ASSERT_TRUE(Row("y", 3).Action.Contains(enable));
  ui->Click(enable);
  ui->ClickAgain(enable);
  AwaitEnabled("c", true);
  EXPECT_FALSE(ui->Context().Snapshot.Task.Active || ui->HasDialog());
  EXPECT_FALSE(fixture.Row("y").Installed);
}

TEST_F(PatchesTest, TheLoaderIsUpdatedAndRenamedFromItsRow) {
  fixture.Game().AddLoader("1.0");
  AddPatches(2);
  fixture.Service().PublishLoader({"2.0"});
  OpenOnline();
  ui->Click("Update");
  ui->AwaitTask();
  EXPECT_EQ(ui->Context().Snapshot.Loader.InstalledVersion, "2.0");

  // The open list of names hangs down over this switch. The click must choose ddraw.dll and not go
  // through to p10.
  const Point overSwitch = Row("p10", 1).Toggle.Center();
  ui->Click("version.dll");
  ui->Click(overSwitch);
  ui->AwaitTask();
  EXPECT_EQ(ui->Context().Snapshot.Game.LoaderDLL, "ddraw.dll");
  EXPECT_TRUE(fixture.Row("p10").Enabled && Selected("velqor.loader"));
}

TEST_F(PatchesTest, ARefusedLoaderNameIsTakenBack) {
  Open();
  ui->Click("version.dll");
  ui->Click("winmm.dll");
  // By the time the refusal is shown the field must have its old name back, so winmm.dll may
  // appear nowhere.
  EXPECT_TRUE(ui->Shows("Cannot change loader DLL"));
  EXPECT_FALSE(ui->Shows("winmm.dll"));
}

TEST_F(PatchesTest, ScrollingNeverPutsAControlUnderAClick) {
  AddPatches(30);
  Open();
  const Rect body = List().Body;

  // Most of the loader's drop-down now lies under the filter field.
  ui->Wheel(body.Center(), -0.2);
  // Aims above the list's body, where the scrolled drop-down would be if it were not cut off. The
  // click must not open it.
  ui->Click(Point{body.Left + 40, body.Top - 15});
  EXPECT_FALSE(ui->Shows("winmm.dll"));

  // The press brings p10 back into view, and its switch to where the pointer is.
  ui->Wheel(body.Center(), -0.2);
  ui->Click(Row("p10", 1, PatchRowHeight).Toggle.Center() + Point{0, 5});
  // The row was selected by the press, but its switch had only just moved under the pointer and
  // must not flip.
  EXPECT_TRUE(Selected("p10") && fixture.Row("p10").Enabled);
  EXPECT_FALSE(ui->Shows("version.dll"));

  const Rect track = List().ScrollTrack;
  // Pulls far beyond the end of the track. The list stops at its last row, and the selection stays
  // where it was.
  ui->Drag({track.Left, track.Top + 40}, {0, 2000});
  EXPECT_TRUE(ui->Shows("id: p39") && Selected("p10"));
}

TEST_F(PatchesTest, TheDetailsTellOfDependenciesInBothDirections) {
  // Module a needs b within a range of versions, b needs the missing z, and c depends on a while a
  // conflicts with it. The details of a must therefore name b directly, z by way of b, and c
  // twice.
  fixture.Game().AddModule({.ID = "a", .Dependencies = {{"b", "1", "3"}}, .Conflicts = {"c"}});
  fixture.Game().AddModule({.ID = "b", .Dependencies = {{"z"}}});
  fixture.Game().AddModule({.ID = "c", .Dependencies = {{.ID = "a", .Required = false}}}, false);
  Open();
  // Gives the detail pane room for all four lines without scrolling.
  ui->Resize({1400, 900});
  ui->Click("id: a");
  for (const char* line : {"b — required; >=1, <3; enabled", "z — required; not installed; via b",
                           "c — optional; disabled", "c  (disabled)"}) {
    EXPECT_TRUE(ui->Shows(line)) << line;
  }

  // Checks the wording on its own for a mix that the modules above do not have: an upper limit
  // without a lower one, a load order and a wrong version.
  const app::Dependency base{
      .Name = "Base", .State = app::DependencyState::Incompatible, .MaxVersion = "2", .Required = true, .After = true};
  EXPECT_EQ(DependencyLabel(ui->Context(), base), "Base — required, load after; <2; incompatible version");

  ui->Click(Row("c", 3).Toggle.Center());
  ui->Click("Enable anyway");
  ui->Click("id: a");
  ui->Await("c  (enabled)");
}

TEST_F(PatchesTest, TheChangelogTakesTheKeysUntilItIsClosed) {
  std::string notes;
  // The backslash is doubled because the notes go into JSON, where \n stands for the line break.
  // Sixty lines push the notes of version 1.0 out of view.
  for (int i = 0; i < 60; ++i) notes += fmt::format("note {}\\n", i);
  fixture.Service().PublishModule(
      {"fog", "2.0"}, "orvik",
      fmt::format(R"({{"changelog": [{{"version": "2.0", "notes": "{}"}}, {{"version": "1.0", "notes": "first"}}]}})",
                  notes));
  fixture.Service().PublishModule({"rain"});
  OpenOnline();
  ui->Press(Key::Down);
  ui->Press(Key::C);
  EXPECT_TRUE(ui->Shows("note 0") && !ui->Shows("first") && !ui->Shows("DESCRIPTION"));
  ui->Press(Key::End);
  // End has scrolled the changelog. Had the list taken the key, rain would be selected now.
  EXPECT_TRUE(ui->Shows("first") && !ui->Shows("note 0") && Selected("fog"));
  ui->Wheel(Detail("fog").Body.Center(), 100);
  EXPECT_TRUE(ui->Shows("note 0"));
  ui->Press(Key::Escape);
  EXPECT_TRUE(ui->Shows("DESCRIPTION"));

  ui->Click(Detail("fog").ChangelogButton.Center());
  EXPECT_TRUE(ui->Shows("note 0") && ui->Shows("Details"));
  // Choosing another patch closes the changelog, so it has to be opened again for rain, which has
  // none.
  ui->Click("rain");
  EXPECT_TRUE(ui->Shows("DESCRIPTION"));
  ui->Press(Key::C);
  EXPECT_TRUE(ui->Shows("No data"));
}

}  // namespace
}  // namespace velqor::ui::screens

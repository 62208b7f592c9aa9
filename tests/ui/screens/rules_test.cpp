/*
 * Checks the rules behind the patches and profiles screens without opening a window: which rows a
 * tab and a search text leave, where panels and buttons go, how an empty list is explained, and
 * when a profile's name changes by itself. The tests build snapshots, views, forms and rectangles
 * by hand and compare the plain values that come back. Layouts are compared by exact pixels, so a
 * changed margin shows up here.
 */
#include <gmock/gmock.h>

#include "support/images/images.h"
#include "ui/screens/patches/layout.h"
#include "ui/screens/patches/rows.h"
#include "ui/screens/patches/wording.h"
#include "ui/screens/profiles/layout.h"
#include "ui/screens/profiles/profile_form.h"

namespace velqor::ui::screens {
namespace {

using app::LoaderStatus;
using app::PatchAction;
using app::PatchStatus;
using engine::Rect;

// One patch is not installed, one is installed with an update but not enabled, and one is enabled.
// Game and Loader keep their defaults, which give no loader row.
app::Snapshot sampleSnapshot() {
  app::PatchList rows(3);
  rows[0].ID = "new", rows[0].Name = "Ärger";
  rows[1].ID = "old", rows[1].FileName = "Fog.qvp", rows[1].Installed = rows[1].HasUpdate = true;
  rows[2].ID = "rain.fog", rows[2].Installed = rows[2].Enabled = true;
  app::Snapshot snapshot;
  snapshot.Patches = std::make_shared<const app::PatchList>(std::move(rows));
  return snapshot;
}

std::string idsOf(const PatchRows& rows) {
  std::string ids;
  for (int i = 0; i < rows.Count(); ++i) ids += (i > 0 ? " " : "") + rows[i].ID;
  return ids;
}

TEST(PatchRows, TheTabAndTheTextFilterButDoNotChangeTheCounts) {
  app::Snapshot snapshot = sampleSnapshot();
  snapshot.Game.Found = true;
  const std::tuple<PatchFilter, std::string, std::string> cases[] = {
      {FilterAll, "", "velqor.loader new old rain.fog"},
      {FilterInstalled, " ", "velqor.loader old rain.fog"},
      {FilterUpdates, "", "old"},
      {FilterAvailable, "", "new"},
      {FilterAll, "  FOG ", "old rain.fog"},
      {FilterAll, "äRG", "new"},
      {FilterAvailable, "fog", ""},
  };
  PatchRows rows;
  for (const auto& [tab, text, ids] : cases) {
    rows.Refresh(snapshot, tab, text);
    EXPECT_EQ(idsOf(rows), ids);
    // The loader counts too: it, old and rain.fog are installed, it and rain.fog are enabled, and
    // old has the update. The numbers hold even in the last case, which lists nothing.
    EXPECT_EQ(rows.Counts(), (PatchCounts{.Installed = 3, .Enabled = 2, .Updates = 1}));
  }
}

TEST(PatchRows, AreGatheredAgainOnlyWhenTheirSourcesChange) {
  app::Snapshot snapshot = sampleSnapshot();
  PatchRows rows;
  EXPECT_TRUE(rows.Refresh(snapshot, FilterAll, "o"));
  snapshot.Task.Active = true;
  EXPECT_FALSE(rows.Refresh(snapshot, FilterAll, "O "));
  snapshot.Loader.InstalledVersion = "1";
  EXPECT_TRUE(rows.Refresh(snapshot, FilterAll, "o"));
  EXPECT_FALSE(rows.Refresh(snapshot, FilterAll, "o"));
  // The new list has equal contents but is another object, so a changed pointer is enough for the
  // rows to be gathered again.
  snapshot.Patches = sampleSnapshot().Patches;
  EXPECT_TRUE(rows.Refresh(snapshot, FilterAll, "o"));
}

TEST(PatchRows, TheSelectionFallsBackToTheFirstInstalledRow) {
  PatchRows rows;
  rows.Refresh(sampleSnapshot(), FilterAll, "");
  EXPECT_EQ(rows.IndexToSelect("RAIN.fog"), 2);
  // Without a loader row the order is new, old, rain.fog, so an unknown ID lands on old at 1, not
  // on new at 0.
  EXPECT_EQ(rows.IndexToSelect("gone"), 1);
  rows.Refresh(sampleSnapshot(), FilterAvailable, "");
  EXPECT_EQ(rows.IndexToSelect("old"), 0);
  rows.Refresh(sampleSnapshot(), FilterAvailable, "old");
  EXPECT_EQ(rows.IndexToSelect("old"), -1);
}

TEST(LoaderRow, TakesItsFileAndStatusFromTheGameAndTheCatalog) {
  app::Snapshot snapshot;
  EXPECT_EQ(LoaderRow(snapshot), std::nullopt);
  snapshot.Loader.AvailableVersion = "2";
  EXPECT_EQ(LoaderRow(snapshot)->FileName, "version.dll");
  // The earlier values stay set, so each name must also win over those before it: the game's
  // LoaderDLL over the catalog's DLL over the fallback version.dll.
  snapshot.Loader.DLL = "winmm.dll";
  EXPECT_EQ(LoaderRow(snapshot)->FileName, "winmm.dll");
  snapshot.Game.LoaderDLL = "ddraw.dll";
  EXPECT_EQ(LoaderRow(snapshot)->FileName, "ddraw.dll");

  // Either the status or the flag is enough to announce an update, and UnknownVersion keeps its
  // own status even when the flag is set.
  const std::tuple<LoaderStatus, bool, PatchStatus, bool> cases[] = {
      {LoaderStatus::Unavailable, false, PatchStatus::UpdateUnavailable, false},
      {LoaderStatus::UpToDate, false, PatchStatus::UpToDate, false},
      {LoaderStatus::UpToDate, true, PatchStatus::UpdateAvailable, true},
      {LoaderStatus::UpdateAvailable, false, PatchStatus::UpdateAvailable, true},
      {LoaderStatus::UnknownVersion, true, PatchStatus::UnknownVersion, true},
  };
  for (const auto& [status, hasUpdate, rowStatus, rowHasUpdate] : cases) {
    snapshot.Loader.Status = status;
    snapshot.Loader.HasUpdate = hasUpdate;
    EXPECT_EQ(LoaderRow(snapshot)->Status, rowStatus);
    EXPECT_EQ(LoaderRow(snapshot)->HasUpdate, rowHasUpdate);
  }
}

TEST(PatchesLayout, TheDetailPaneTakesItsShareWhereTheListKeepsItsRoom) {
  for (const auto& [area, detail] : {std::pair{693, 0}, {694, 340}, {1000, 380}, {2000, 430}}) {
    // 36 pixels of the width go to neither pane and 14 lie between the two: an area of 1000 gives
    // 380 + 14 + 606. At 693 the list takes everything.
    const PatchPanes panes(Rect::At(0, 0, area + 36, 600));
    EXPECT_EQ(panes.Detail.Width(), detail) << area;
    EXPECT_EQ(panes.List.Width(), detail == 0 ? area : area - detail - 14) << area;
  }
}

TEST(PatchesLayout, ButtonsMakeRoomForEachOther) {
  const Rect slot{0, 0, 508, 68};
  const Rect pane{0, 0, 400, 600};
  app::PatchView row;
  row.Installed = row.CanRollback = true;
  EXPECT_EQ(DetailLayout(pane, &row).RollbackButton, (Rect{242, 548, 382, 582}));
  EXPECT_EQ(DetailLayout(pane, &row).Body, (Rect{18, 196, 382, 530}));
  EXPECT_EQ(DetailLayout(pane, &row).ChangelogButton, (Rect{18, 548, 56, 582}));

  // The rollback button now has to move up by 42, from 548 to 506, and the body's bottom with it,
  // from 530 to 488, which keeps the 18 pixels between them.
  row.Action = PatchAction::Reinstall;
  row.INIPaths = {"a.ini"};
  EXPECT_EQ(DetailLayout(pane, &row).RollbackButton, (Rect{242, 506, 382, 540}));
  EXPECT_EQ(DetailLayout(pane, &row).Body.Bottom, 488);
  EXPECT_EQ(DetailLayout(pane, &row).ChangelogButton.Left, 62);
  EXPECT_EQ(RowLayout(row, slot).Action, (Rect{354, 40, 486, 62}));
  row.Action = PatchAction::Install;
  EXPECT_EQ(RowLayout(row, slot).Action, (Rect{354, 24, 486, 58}));
}

TEST(EmptyListMessage, NamesTheNearestReason) {
  app::Snapshot snapshot;
  EXPECT_THAT(EmptyListMessage(snapshot, FilterAll, " "), testing::StartsWith("Game not found"));
  EXPECT_THAT(EmptyListMessage(snapshot, FilterAvailable, ""), testing::StartsWith("No catalog is loaded"));
  // A search text that is not blank outranks the missing catalog as the reason.
  EXPECT_EQ(EmptyListMessage(snapshot, FilterAvailable, "x"), "No patches match this filter.");
  snapshot.CatalogCount = 1;
  EXPECT_EQ(EmptyListMessage(snapshot, FilterAvailable, ""), "No available patches match this filter.");
}

TEST(ProfilesLayout, ANarrowFormHasASmallerCover) {
  const ProfilesLayout wide({0, 0, 910, 656});
  EXPECT_EQ(wide.FormPanel, (Rect{332, 18, 892, 638}));
  EXPECT_EQ(wide.BuiltinButtons[2], (Rect{690, 264, 774, 294}));
  EXPECT_EQ(wide.FolderButton, (Rect{574, 244, 670, 284}));

  const ProfilesLayout narrow({0, 0, 700, 656});
  EXPECT_EQ(narrow.ListPanel.Width(), 250);
  EXPECT_EQ(narrow.BuiltinButtons[1].Width(), 66);
  EXPECT_EQ(narrow.FolderField.Width(), 260);
  EXPECT_TRUE(narrow.FolderButton.Empty());
}

TEST(ProfileForm, OnlyANameThatNobodyChoseFollowsTheFolderAndTheGame) {
  struct Case {
    std::string Name, Path, AfterGame, AfterFolder;
  };
  // A name follows the game only while it is the old game's name and no path is set: "orvik"
  // becomes "DROSK", but "ORVIK" at C:/ORVIK/ stays. It follows the folder when it is blank, "New
  // profile", or the name of the game or of the old folder; "Rally" is none of these.
  const Case cases[] = {
      {"orvik", "", "DROSK", "My Game"},          {"New profile", "", "New profile", "My Game"},
      {"ORVIK", "C:/ORVIK/", "ORVIK", "My Game"}, {"Rally", "C:\\ORVIK", "Rally", "Rally"},
      {" ", "C:\\ORVIK", " ", "My Game"},
  };
  for (const Case& given : cases) {
    ProfileForm form;
    form.Load({.ID = "a", .Name = given.Name, .Game = "orvik", .Path = given.Path});
    form.Game.Value = "drosk";
    form.GameChanged("orvik");
    EXPECT_EQ(form.Name.Text, given.AfterGame);
    form.ChooseFolder("D:\\Games\\My Game\\");
    EXPECT_EQ(form.Name.Text, given.AfterFolder);
  }

  ProfileForm typed;
  typed.Load({.ID = "a", .Name = "ORVIK", .Game = "orvik"});
  // Without this call the name would follow the folder, as in the first case above; an edit makes
  // even the game's own name the player's choice.
  typed.Edited(typed.Name);
  typed.ChooseFolder("D:\\Other");
  EXPECT_EQ(typed.Name.Text, "ORVIK");
  EXPECT_EQ(ProfileFolderName(" \\/ "), "ORVIK");
}

}  // namespace
}  // namespace velqor::ui::screens

#include "app/rows.h"

#include "app/sample_rows.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using Entry = manifest::ChangelogEntry;

auto withID(const std::string& id) { return Field(&PatchView::ID, id); }

TEST(Rows, StatusFollowsTheVersionsAndTheCatalog) {
  enum Listing { NoCatalog, BetaOnly, Listed };
  const struct {
    const char* Installed;
    Listing Catalog;
    PatchStatus Status;
    PatchAction Action;
  } cases[] = {
      {"1.2.0", NoCatalog, PatchStatus::UpdateUnavailable, PatchAction::None},
      {"", NoCatalog, PatchStatus::UnknownVersion, PatchAction::None},
      {"", BetaOnly, PatchStatus::NotInCatalog, PatchAction::None},
      {"1.2.0", Listed, PatchStatus::UpdateAvailable, PatchAction::Update},
      {"1.10", Listed, PatchStatus::UpToDate, PatchAction::None},
      {"2.0.0", Listed, PatchStatus::UpToDate, PatchAction::None},
      {"UNKNOWN", Listed, PatchStatus::UnknownVersion, PatchAction::Reinstall},
      {"not a version", Listed, PatchStatus::UnknownVersion, PatchAction::Reinstall},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(fmt::format("{} {}", test.Installed, static_cast<int>(test.Catalog)));
    SampleRows sample;
    sample.Install("fog", test.Installed);
    if (test.Catalog != NoCatalog) sample.Offer("FOG", "1.10.0").Channel = test.Catalog == BetaOnly ? "beta" : "";
    const PatchList rows = sample.Rows();
    ASSERT_THAT(rows, ElementsAre(withID("fog")));
    EXPECT_EQ(rows[0].Status, test.Status);
    EXPECT_EQ(rows[0].Action, test.Action);
    EXPECT_EQ(rows[0].HasUpdate, test.Status == PatchStatus::UpdateAvailable);
    EXPECT_EQ(rows[0].CatalogID, test.Catalog == Listed ? "FOG" : "");
  }
}

TEST(Rows, AModuleWithoutAVersionIsKnownByItsHash) {
  SampleRows sample;
  patches::Patch& module = sample.Install("fog", "Unknown", false);
  module.PrimaryFile = "velqor/fog.qvp.disabled";
  module.SHA256 = "ab";
  manifest::Patch& entry = sample.Offer("fog", "2.0");
  entry.Files = {{"velqor/other.qvp", "ab"}, {"velqor/fog.qvp", "cd"}};
  EXPECT_EQ(sample.Rows()[0].Version, "Unknown");

  entry.Files.push_back({"Velqor/Fog.qvp", "AB"});
  const PatchView row = sample.Rows()[0];
  EXPECT_EQ(row.Version, "2.0");
  EXPECT_EQ(row.VersionSource, VersionOrigin::Manifest);
  EXPECT_EQ(row.Status, PatchStatus::UpToDate);
}

TEST(Rows, AreSortedByTheNamesThatTheyShow) {
  SampleRows sample;
  sample.Install("described").Name = "Same";
  sample.Install("bare").ManifestFound = false;
  sample.Offer("offered").Name = "same";
  sample.Offer("bare").Name = "Zebra";
  sample.Offer("described").Name = "Zulu";
  sample.Offer("first").Name = "apple";
  EXPECT_THAT(sample.Rows(), ElementsAre(withID("first"), withID("described"), withID("offered"), withID("bare")));
}

TEST(Rows, TheAliasOfCorvanaNeverDisplacesItsOwnEntry) {
  for (const auto& ids : {std::array{"corvana.parameters", "Corvana"}, std::array{"Corvana", "corvana.parameters"}}) {
    SampleRows sample;
    for (const char* id : ids) sample.Offer(id);
    const PatchList rows = sample.Rows();
    ASSERT_THAT(rows, ElementsAre(withID("corvana")));
    EXPECT_EQ(rows[0].CatalogID, "Corvana");
    EXPECT_EQ(FindRow(rows, "CORVANA.PARAMETERS"), &rows[0]);
  }
}

TEST(Rows, ACatalogRowSharesItsTextsAndOutlivesTheCatalog) {
  SampleRows sample;
  sample.Offer("bare").Readme = " \n";
  manifest::Patch& entry = sample.Offer("fog");
  entry.Readme = "# Fog";
  entry.PrimaryFile = "velqor/fog.qvp";
  entry.Files = {{"a.INI"}, {"readme.txt"}, {"Configs/B.ini"}, {"c.ini/file"}};
  sample.Backups = {{"fog", "20250101T000000Z-fog-1234"}};
  const PatchList rows = sample.Rows();
  EXPECT_EQ(rows[1].Readme.get(), &entry.Readme);
  sample.Catalog.reset();

  EXPECT_EQ(rows[0].FileName, "");
  EXPECT_EQ(rows[0].Readme, nullptr);
  EXPECT_EQ(rows[1].FileName, "fog.qvp");
  EXPECT_EQ(*rows[1].Readme, "# Fog");
  EXPECT_THAT(rows[1].INIPaths, ElementsAre("Configs/B.ini", "a.INI"));
  EXPECT_EQ(rows[1].Action, PatchAction::Install);
  EXPECT_FALSE(rows[1].CanRollback);
}

TEST(Rows, TheHistoryBeginsWithTheCurrentVersionInTheUsersLanguage) {
  SampleRows sample;
  manifest::Patch& entry = sample.Offer("fog", "1.1");
  entry.Changelog = {{"1.1.0", "thicker", "1.0.0"}, {"1.0.0", "first"}};
  entry.ChangelogLocalized = {{"de", {}}, {"ru", {{"1.0.0", "первая"}}}};
  sample.Install("local", "3.0");

  sample.Config.Language = "de";
  EXPECT_THAT(sample.Rows()[0].Changelog.Entries(),
              ElementsAre(Entry{"1.1", "thicker", "1.0.0"}, Entry{"1.0.0", "first"}));
  sample.Config.Language = "ru";
  EXPECT_THAT(sample.Rows()[0].Changelog.Entries(), ElementsAre(Entry{"1.1"}, Entry{"1.0.0", "первая"}));
  EXPECT_THAT(sample.Rows()[1].Changelog.Entries(), ElementsAre(Entry{"3.0"}));
}

TEST(Rows, WarnOfALoaderThatIsTooOldOrUnknown) {
  SampleRows sample;
  sample.Install("fog").MinLoaderVersion = "2.0";
  EXPECT_THAT(sample.Rows()[0].LoaderWarning, HasSubstr("Cannot verify"));
  sample.Game.LoaderVersion = "1.0";
  EXPECT_THAT(sample.Rows()[0].LoaderWarning, HasSubstr("required 2.0, current 1.0"));
  sample.Game.LoaderVersion = "2.0";
  EXPECT_EQ(sample.Rows()[0].LoaderWarning, "");
}

TEST(LoaderView, StatusFollowsTheVersionsAndTheChannel) {
  const struct {
    const char* Installed;
    const char* Channel;
    LoaderStatus Status;
    LoaderAction Action;
  } cases[] = {
      {"1.0", "beta", LoaderStatus::Unavailable, LoaderAction::None},
      {"", "stable", LoaderStatus::UnknownVersion, LoaderAction::Update},
      {"odd", "stable", LoaderStatus::UnknownVersion, LoaderAction::Update},
      {"1.0", "stable", LoaderStatus::UpdateAvailable, LoaderAction::Update},
      {"2.0", "stable", LoaderStatus::UpToDate, LoaderAction::None},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(fmt::format("{} {}", test.Installed, test.Channel));
    SampleRows sample;
    sample.Game.LoaderVersion = test.Installed;
    sample.Offer("fog");
    sample.Catalog->Loader = {.Version = "2.0", .Channel = test.Channel};
    const LoaderView view = sample.Loader();
    EXPECT_EQ(view.Status, test.Status);
    EXPECT_EQ(view.Action, test.Action);
    EXPECT_EQ(view.HasUpdate, test.Status == LoaderStatus::UpdateAvailable);
    EXPECT_EQ(view.DLL, test.Status == LoaderStatus::Unavailable ? "" : "version.dll");
  }
}

}  // namespace
}  // namespace velqor::app

#include "app/dependencies.h"

#include <algorithm>
#include <random>

#include "app/sample_rows.h"
#include "app/toggle_warnings.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

manifest::Dependency needs(const std::string& id) { return {.ID = id, .Required = true}; }

Texts describe(const std::vector<Dependency>& references) {
  Texts texts;
  for (const Dependency& one : references) texts.push_back(one.Indirect ? one.ID + " via " + one.Via : one.ID);
  return texts;
}

Texts indirectOf(const PatchList& rows, std::string_view id) {
  return describe(TransitiveDependencies(rows, *FindRow(rows, id)));
}

Texts dependentsOf(const PatchList& rows, std::string_view id) {
  return describe(Dependents(rows, *FindRow(rows, id)));
}

TEST(Dependencies, StateFollowsThePatchAndTheBounds) {
  using enum DependencyState;
  const struct {
    const char* Version;
    bool IsEnabled;
    DependencyState Bounded;
    DependencyState Unbounded;
  } cases[] = {
      {"1.0", true, Enabled, Enabled},      {"1.9.9", true, Enabled, Enabled},    {"2.0", true, Incompatible, Enabled},
      {"0.9", true, Incompatible, Enabled}, {"odd", true, Incompatible, Enabled}, {"Unknown", true, Unknown, Enabled},
      {"0.9", false, Disabled, Disabled},
  };
  for (const auto& test : cases) {
    SampleRows sample;
    sample.Install("a").Dependencies = {{"B", "1.0", "2.0"}, {"b"}};
    sample.Install("b", test.Version, test.IsEnabled);
    const auto references = sample.Rows()[0].Dependencies;
    EXPECT_EQ(references[0].State, test.Bounded) << test.Version;
    EXPECT_EQ(references[1].State, test.Unbounded) << test.Version;
  }
}

TEST(Dependencies, TheCatalogOnlyFillsInWhatTheModuleLeavesOpen) {
  SampleRows sample;
  sample.Install("a").Dependencies = {{.ID = "corvana.parameters", .MinVersion = "1.0", .After = true}};
  sample.Offer("a").Dependencies = {{"CORVANA", "0.5", "3.0", true}, needs("absent")};
  sample.Offer("corvana");
  const Dependency merged{"corvana", "[corvana]", DependencyState::Missing, "1.0", "3.0", false, true, false, "", 1};
  const Dependency added{.ID = "absent", .Name = "absent", .State = DependencyState::Missing, .Required = true};
  EXPECT_THAT(sample.Rows()[0].Dependencies, ElementsAre(merged, added));
}

TEST(Dependencies, DiamondsAndCyclesListEachPatchOnce) {
  SampleRows sample;
  sample.Install("a").Dependencies = {needs("b"), needs("c")};
  sample.Install("b").Dependencies = {needs("d")};
  sample.Install("c").Dependencies = {needs("d"), needs("absent")};
  sample.Install("d").Dependencies = {needs("d"), needs("a")};
  const PatchList rows = sample.Rows();
  EXPECT_THAT(indirectOf(rows, "a"), ElementsAre("d via [b]", "a via [d]", "absent via [c]"));
  EXPECT_THAT(dependentsOf(rows, "d"), ElementsAre("b", "c", "a via [b]"));
  EXPECT_THAT(TransitiveDependencies(rows, {.ID = "velqor.loader"}), IsEmpty());
}

// The lists by their definition: follow every path, and stop only at a cycle.
void followEveryPath(const PatchList& rows, const std::string& id, std::set<std::string> path,
                     std::set<std::string>& seen, Texts& found) {
  const PatchView* row = FindRow(rows, id);
  if (!row || !path.insert(id).second) return;
  for (const Dependency& next : row->Dependencies) {
    if (seen.insert(next.ID).second) found.push_back(next.ID + " via " + row->Name);
    followEveryPath(rows, next.ID, path, seen, found);
  }
}

TEST(Dependencies, RandomGraphsGiveWhatFollowingEveryPathGives) {
  std::mt19937 random(7);
  for (int graph = 0; graph < 200; ++graph) {
    SampleRows sample;
    for (int id = 0; id < 7; ++id) {
      auto& declared = sample.Install(std::to_string(id)).Dependencies;
      for (auto count = random() % 4; count > 0; --count) declared.push_back(needs(std::to_string(random() % 9)));
    }
    const PatchList rows = sample.Rows();
    std::map<std::string, Texts> direct, indirect;
    for (const PatchView& row : rows) {
      std::set<std::string> seen;
      for (const Dependency& next : row.Dependencies) {
        if (seen.insert(next.ID).second && next.ID != row.ID) direct[next.ID].push_back(row.ID);
      }
      Texts found;
      for (const Dependency& next : row.Dependencies) followEveryPath(rows, next.ID, {row.ID}, seen, found);
      ASSERT_EQ(indirectOf(rows, row.ID), found) << "graph " << graph;
      for (const std::string& text : found) {
        if (!text.starts_with(row.ID)) indirect[text.substr(0, 1)].push_back(row.ID + text.substr(1));
      }
    }
    for (const PatchView& row : rows) {
      std::ranges::copy(indirect[row.ID], std::back_inserter(direct[row.ID]));
      ASSERT_EQ(dependentsOf(rows, row.ID), direct[row.ID]) << "graph " << graph;
    }
  }
}

TEST(Dependencies, ALadderOfDiamondsIsNotWalkedPathByPath) {
  SampleRows sample;
  for (int step = 0; step < 60; ++step) {
    const auto left = needs(fmt::format("left{}", step)), right = needs(fmt::format("right{}", step));
    sample.Install(fmt::format("top{}", step)).Dependencies = {left, right};
    for (const auto& side : {left, right}) {
      sample.Install(side.ID).Dependencies = {needs(fmt::format("top{}", step + 1))};
    }
  }
  sample.Install("top60");
  const PatchList rows = sample.Rows();
  EXPECT_EQ(indirectOf(rows, "top0").size(), rows.size() - 3);
  EXPECT_EQ(dependentsOf(rows, "top60").size(), rows.size() - 1);
}

TEST(Dependencies, ADeepChainExhaustsNeitherStackNorMemory) {
  SampleRows sample;
  for (int link = 0; link < 10'000; ++link) {
    sample.Install(std::to_string(link)).Dependencies = {needs(std::to_string(link + 1))};
  }
  const PatchList rows = sample.Rows();
  EXPECT_EQ(indirectOf(rows, "0").back(), "10000 via [9999]");
  const Texts dependents = dependentsOf(rows, "9999");
  EXPECT_EQ(dependents.size(), 9999u);
  EXPECT_EQ(std::ranges::count(dependents, "0 via [9998]"), 1);
}

TEST(ToggleWarnings, EnablingNamesTheLoaderThenRequirementsThenConflicts) {
  SampleRows sample;
  patches::Patch& module = sample.Install("a", "1.0", false);
  module.MinLoaderVersion = "2.0";
  module.Conflicts = {"RIVAL", "off", "hostile"};
  module.Dependencies = {{.ID = "off", .Required = true, .After = true},
                         {"optional"},
                         {"old", "2.0", "", true},
                         {"vague", "1.0", "", true},
                         needs("fine")};
  sample.Install("off", "1.0", false);
  sample.Install("old");
  sample.Install("vague", "Unknown");
  sample.Install("fine").Dependencies = {needs("absent")};
  sample.Install("rival");
  sample.Install("hostile").Conflicts = {"a"};
  sample.Install("jealous").Conflicts = {"A"};
  const PatchList rows = sample.Rows();
  EXPECT_THAT(
      ToggleWarnings(rows, rows[0], true),
      ElementsAre(HasSubstr("loader"), "[a] requires and must load after [off], which is disabled",
                  "[a] requires [old] with a compatible version",
                  "[a] requires [vague], but its version cannot be verified",
                  "[a] requires absent, which is not installed", "[a] conflicts with [hostile], which is enabled",
                  "[a] conflicts with [jealous], which is enabled", "[a] conflicts with [rival], which is enabled"));
}

TEST(ToggleWarnings, DisablingNamesTheEnabledPatchesThatRequireIt) {
  SampleRows sample;
  sample.Install("base").Dependencies = {needs("base")};
  sample.Install("far").Dependencies = {needs("near")};
  sample.Install("near").Dependencies = {needs("base")};
  sample.Install("off", "1.0", false).Dependencies = {needs("base")};
  sample.Install("optional").Dependencies = {{"base"}};
  sample.Install("twice").Dependencies = {{"base"}, needs("base")};
  sample.Offer("offered").Dependencies = {needs("base")};
  const PatchList rows = sample.Rows();
  EXPECT_THAT(ToggleWarnings(rows, rows[0], false),
              ElementsAre("[far] depends on [base]", "[near] depends on [base]", "[twice] depends on [base]"));
}

// The catalog describes the release that it offers, so what it says a patch needs holds only for that very release.
TEST(ToggleWarnings, TheCatalogSpeaksOnlyForTheReleaseThatItOffers) {
  const struct {
    const char* Installed;  // fog's; "Unknown" is known by its hash as the offered release
    const char* Offered;
    bool Warns;
  } cases[] = {{"1.0", "2.0", false}, {"3.0", "2.0", false}, {"odd", "2.0", false},
               {"2.0", "2.0", true},  {"2", "2.0", true},    {"Unknown", "2.0", true}};
  for (const auto& test : cases) {
    SampleRows sample;
    sample.Install("rain");
    for (const bool enabled : {false, true}) {
      const std::string id = enabled ? "storm" : "fog";
      patches::Patch& module = sample.Install(id, test.Installed, enabled);
      module.PrimaryFile = "velqor/" + id + (enabled ? ".qvp" : ".qvp.disabled");
      module.SHA256 = "ab";
      sample.Offer(id, test.Offered).Files = {{"velqor/" + id + ".qvp", "AB"}};
    }
    sample.Catalog->Patches[0].Dependencies = {needs("wind")};
    sample.Catalog->Patches[0].Conflicts = {"rain"};
    sample.Catalog->Patches[1].Dependencies = {needs("rain")};
    const PatchList rows = sample.Rows();

    const PatchView& row = *FindRow(rows, "fog");
    EXPECT_EQ(row.Dependencies.size(), test.Warns ? 1u : 0u) << test.Installed;
    EXPECT_EQ(row.Conflicts.size(), test.Warns ? 1u : 0u) << test.Installed;
    const Texts enabling = test.Warns ? Texts{"[fog] requires wind, which is not installed",
                                              "[fog] conflicts with [rain], which is enabled"}
                                      : Texts{};
    EXPECT_EQ(ToggleWarnings(rows, row, true), enabling) << test.Installed;
    const Texts disablingRain = test.Warns ? Texts{"[storm] depends on [rain]"} : Texts{};
    EXPECT_EQ(ToggleWarnings(rows, *FindRow(rows, "rain"), false), disablingRain) << test.Installed;
  }
}

}  // namespace
}  // namespace velqor::app

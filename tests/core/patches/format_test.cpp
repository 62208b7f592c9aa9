/*
 * Pins the path rules that switch a module on and off by file name, in the qvp and qzp formats,
 * and the names under which its sidecar is sought.
 */
#include "core/patches/format.h"

#include "core/patches/sidecar.h"
#include "support/matchers.h"

namespace velqor::patches {
namespace {

using namespace support;

TEST(Format, TogglesTheSuffixAndKeepsTheRest) {
  // Disabling rewrites the suffix in lower case, but a path already in the wanted state comes back
  // untouched, capitals included.
  EXPECT_THAT(TogglePath("Mod.QVP", false), Gives("Mod.qvp.disabled"));
  EXPECT_THAT(TogglePath("Mod.qvp.DISABLED", true), Gives("Mod.qvp"));
  EXPECT_THAT(TogglePath("Mod.QVP", true), Gives("Mod.QVP"));
  EXPECT_THAT(TogglePathFor("a/b.qvp", false, QzpFormat), FailsWith("not a patch file: a/b.qvp"));
}

TEST(Format, KnowsTheModulesOfBothGames) {
  const std::tuple<std::string, std::string, std::string, bool> cases[]{
      {"Foo.QVP.Disabled", "Foo", "Foo.qvp", false},
      {"a.qvp.qzp", "a.qvp", "a.qvp.qzp.disabled", true},
      {"x.QZP.disabled", "x", "x.qzp", false},
      {"x.disabled", "x.disabled", "", false},
  };
  for (const auto& [path, stem, opposite, enabled] : cases) {
    EXPECT_EQ(StripSuffix(path), stem);
    EXPECT_EQ(OppositePatchPath(path), opposite);
    EXPECT_EQ(IsPatchPath(path), !opposite.empty());
    EXPECT_EQ(IsEnabledPatchPath(path), enabled);
  }
  // Case, state and format are set aside, but the two slash styles are not treated as equal.
  EXPECT_TRUE(SamePatchPath("mods/Ä.qvp", "mods/ä.qzp.disabled"));
  EXPECT_FALSE(SamePatchPath("mods/a.qvp", R"(mods\a.qvp)"));
}

TEST(Sidecar, IsAlsoLookedForUnderTheOtherStatesName) {
  EXPECT_THAT(SidecarPaths("x.qzp.disabled"), testing::ElementsAre("x.qzp.disabled.meta.json", "x.qzp.disabled.json",
                                                                   "x.meta.json", "x.qzp.meta.json", "x.qzp.json"));
}

}  // namespace
}  // namespace velqor::patches

#include "app/profiles.h"

#include "support/matchers.h"

namespace velqor::app::profiles {
namespace {

using config::GameProfile;
using support::FailsWith;
using support::Succeeds;
using testing::ElementsAre;

const GameProfile First{"profile", "First", "orvik", "one"};
const GameProfile Second{"Profile-2", "Second", "drosk", "two"};

config::Config twoProfiles() {
  return {.GamePath = "two", .Profiles = {First, Second}, .ActiveProfileID = "Profile-2"};
}

TEST(Profiles, CreateTakesTheFirstFreeID) {
  config::Config config = twoProfiles();
  EXPECT_EQ(Create(config, "  "), (GameProfile{"profile-3", "New profile"}));
  EXPECT_EQ(Create(config, " Mine "), (GameProfile{"profile-4", "Mine"}));
  EXPECT_EQ(config.ActiveProfileID, "profile-4");
  EXPECT_EQ(config.GamePath, "");
}

TEST(Profiles, PutReplacesOrAppendsAndActivates) {
  config::Config config = twoProfiles();
  ASSERT_THAT(Put(config, {" third ", "Third"}), Succeeds());
  ASSERT_THAT(Put(config, {"PROFILE", " Renamed ", "orvik", " moved "}), Succeeds());
  EXPECT_THAT(config.Profiles,
              ElementsAre(GameProfile{"PROFILE", "Renamed", "orvik", "moved"}, Second, GameProfile{"third", "Third"}));
  EXPECT_EQ(config.ActiveProfileID, "PROFILE");
  EXPECT_EQ(config.GamePath, "moved");
}

TEST(Profiles, DeletingTheActiveOneActivatesTheFirst) {
  config::Config config = twoProfiles();
  ASSERT_THAT(Delete(config, "profile-2"), Succeeds());
  EXPECT_EQ(config, (config::Config{.GamePath = "one", .Profiles = {First}, .ActiveProfileID = "profile"}));
  EXPECT_THAT(Delete(config, "profile"), FailsWith("the last game profile cannot be deleted"));
}

TEST(Profiles, RefusalsChangeNothing) {
  config::Config config = twoProfiles();
  EXPECT_THAT(Select(config, "other"), FailsWith("game profile \"other\" was not found"));
  EXPECT_THAT(Delete(config, "other"), FailsWith("game profile \"other\" was not found"));
  EXPECT_THAT(Put(config, {" ", "Name"}), FailsWith("game profile id is required"));
  EXPECT_THAT(Put(config, {"id", " "}), FailsWith("game profile name is required"));
  EXPECT_EQ(config, twoProfiles());
}

}  // namespace
}  // namespace velqor::app::profiles

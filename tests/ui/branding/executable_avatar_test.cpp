#include "ui/branding/executable_avatar.h"

#include <gtest/gtest.h>

#include "base/path/path.h"
#include "support/images/images.h"
#include "support/locations.h"
#include "support/temp_dir.h"
#include "ui/branding/artwork.h"

namespace velqor::ui::branding {
namespace {

TEST(ExecutableAvatar, ComesFromTheFirstOfTheGamesExecutablesThatHasAnIcon) {
  const support::TempDir game;
  game.Write("orvik.exe", "not a program");
  EXPECT_FALSE(ExecutableAvatar(game.Path(), "orvik", 64));

  game.Write("ORVIKX.EXE", support::ReadFile(path::Join(support::BuildDir, "bin", "branding_test.exe")));
  EXPECT_EQ(ExecutableAvatar(game.Path(), "orvik", 64), Icon(64));
  EXPECT_FALSE(ExecutableAvatar(game.Path(), "drosk", 64));
  EXPECT_FALSE(ExecutableAvatar(game / "missing", "orvik", 64));
}

}  // namespace
}  // namespace velqor::ui::branding

#include "ui/widgets/covers.h"

#include "base/path/path.h"
#include "support/images/images.h"
#include "support/locations.h"
#include "support/matchers.h"
#include "support/temp_dir.h"
#include "ui/branding/artwork.h"
#include "ui/widgets/palette.h"

namespace velqor::ui::widgets {
namespace {

using engine::Size;
using support::SolidImage;

class Covers : public testing::Test {
 protected:
  std::optional<engine::Image> load(std::string cover) const {
    return LoadProfileCover(launcher.Path(), {.Game = "orvik", .CoverPath = std::move(cover)});
  }

  support::TempDir launcher;
};

TEST_F(Covers, ComeFromFilesBesideTheLauncherOrAnywhere) {
  launcher.Write("art/a.png", support::EncodePNG(SolidImage({30, 20}, ColorInfo)));
  const std::string jpeg = launcher.Write("b.jpg", support::EncodeJPEG(SolidImage({16, 40}, ColorInfo)));
  launcher.Write("wide.png", support::EncodePNG(SolidImage({4096, 8}, ColorInfo)));
  EXPECT_EQ(load(" art/a.png ").value(), SolidImage({30, 20}, ColorInfo));
  EXPECT_EQ(load(jpeg).value().Extent(), (Size{16, 40}));
  EXPECT_EQ(load("wide.png").value(), SolidImage({1024, 2}, ColorInfo));
  EXPECT_EQ(load("builtin:racing").value(), branding::BuiltinAvatar("builtin:racing", 256));
}

TEST_F(Covers, AreNoneWhenUnreadableOrTooLarge) {
  // A JPEG decodes at any size that its header claims: here 8,001 by 8,000.
  std::string huge = support::EncodeJPEG(SolidImage({8, 8}, ColorInfo));
  huge.replace(huge.find("\xFF\xC0") + 5, 4, "\x1F\x40\x1F\x41");
  launcher.Write("huge.jpg", huge);
  launcher.Write("text.png", "no picture");
  for (const char* cover : {"huge.jpg", "text.png", "missing.png", "Builtin:racing", "."}) {
    EXPECT_FALSE(load(cover).has_value()) << cover;
  }
}

TEST_F(Covers, FallBackOnTheGamesIconAndThenOnItsAvatar) {
  const auto avatar = [&](std::string game, std::string path) {
    return LoadProfileAvatar(launcher.Path(),
                             {.Game = std::move(game), .Path = std::move(path), .CoverPath = "gone.png"});
  };
  const engine::Image builtin = branding::BuiltinAvatar("builtin:orvik", 256);
  EXPECT_EQ(avatar("drosk", ""), branding::BuiltinAvatar("builtin:velqor", 256));
  EXPECT_EQ(avatar("orvik", ""), builtin);

  launcher.Write("ORVIK/orvik.exe", support::ReadFile(path::Join(support::BuildDir, "bin", "widgets_test.exe")));
  const engine::Image icon = branding::Icon(256);
  EXPECT_EQ(avatar("orvik", ""), icon);
  EXPECT_EQ(avatar("orvik", " ORVIK "), icon);
  EXPECT_EQ(avatar("orvik", "elsewhere"), builtin);
  EXPECT_EQ(LoadProfileCover(launcher / "ORVIK", {.Game = "orvik"}).value(), icon);
}

}  // namespace
}  // namespace velqor::ui::widgets

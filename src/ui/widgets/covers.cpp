/*
 * Finds the picture for a game profile: its own cover, a built-in one or the game's avatar.
 * LoadProfileCover tells a missing cover, for which it gives the avatar, from an unreadable one,
 * for which it gives nothing. LoadProfileAvatar fills that gap with the avatar too, so it always
 * has an image.
 */
#include "ui/widgets/covers.h"

#include <string>
#include <vector>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/manifest/ids.h"
#include "engine/decode.h"
#include "platform/files/file.h"
#include "ui/branding/artwork.h"
#include "ui/branding/executable_avatar.h"

namespace velqor::ui::widgets {
namespace {

constexpr int AvatarSize = 256;
constexpr engine::ImageLimits CoverLimits{.Pixels = 64'000'000};

// No cover is shown this large, and a few photographs kept whole would fill a 32-bit process.
constexpr engine::Rect LargestKept{0, 0, 1024, 1024};

Result<engine::Image> readCover(std::string_view file) {
  const auto source = TRY(files::OpenSource(file));
  engine::Image image = TRY(engine::DecodeImage(*source, CoverLimits));
  // One side above 1024 is enough to have the image scaled down.
  if (image.Width() <= LargestKept.Width() && image.Height() <= LargestKept.Height()) return image;
  return image.Scaled(LargestKept.Fitted(image.Extent()).Extent(), engine::Filter::Linear);
}

engine::Image gameAvatar(std::string_view launcherDir, const config::GameProfile& profile) {
  const bool drosk = profile.Game == manifest::DroskGame;
  const std::string_view chosen = text::Trim(profile.Path);
  std::vector folders{path::Resolve(launcherDir, !chosen.empty() ? chosen : drosk ? "DROSK" : "ORVIK")};
  // A folder that the profile names is the only one searched. Without one, the game's default
  // folder comes first and the launcher's own second.
  if (chosen.empty()) folders.emplace_back(launcherDir);

  for (const std::string& folder : folders) {
    if (auto icon = branding::ExecutableAvatar(folder, profile.Game, AvatarSize)) return std::move(*icon);
  }
  // Reached when no folder gives an icon, so the caller always gets an image.
  return branding::BuiltinAvatar(drosk ? "builtin:velqor" : "builtin:orvik", AvatarSize);
}

}  // namespace

std::optional<engine::Image> LoadProfileCover(std::string_view launcherDir, const config::GameProfile& profile) {
  const std::string_view cover = text::Trim(profile.CoverPath);
  if (cover.empty()) return gameAvatar(launcherDir, profile);
  // Checked before the path is resolved, because such a name is no file.
  if (cover.starts_with("builtin:")) return branding::BuiltinAvatar(cover, AvatarSize);
  auto image = readCover(path::Resolve(launcherDir, cover));
  // The error is dropped here; callers learn only that there is no cover.
  if (!image) return std::nullopt;
  return std::move(*image);
}

engine::Image LoadProfileAvatar(std::string_view launcherDir, const config::GameProfile& profile) {
  auto cover = LoadProfileCover(launcherDir, profile);
  return cover ? std::move(*cover) : gameAvatar(launcherDir, profile);
}

}  // namespace velqor::ui::widgets

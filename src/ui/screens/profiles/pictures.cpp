#include "ui/screens/profiles/pictures.h"

#include "ui/widgets/covers.h"

namespace velqor::ui::screens {

const engine::Image& ProfilePictures::Avatar(std::string_view launcherDir, const config::GameProfile& profile) {
  const auto [entry, isNew] = avatars_.try_emplace(profile.ID);
  if (isNew) entry->second = widgets::LoadProfileAvatar(launcherDir, profile);
  return entry->second;
}

const std::optional<engine::Image>& ProfilePictures::Preview(std::string_view launcherDir,
                                                             const config::GameProfile& profile) {
  if (Source source{profile.Game, profile.CoverPath, profile.Path}; source != previewSource_) {
    previewSource_ = std::move(source);
    preview_ = widgets::LoadProfileCover(launcherDir, profile);
  }
  return preview_;
}

}  // namespace velqor::ui::screens

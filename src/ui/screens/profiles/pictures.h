#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/config.h"
#include "engine/image.h"

namespace velqor::ui::screens {

// Keeps the pictures of profiles, since each is read from a cover file or from a game's executable.
class ProfilePictures {
 public:
  // Stays the same, whatever becomes of the profile, until it is forgotten.
  const engine::Image& Avatar(std::string_view launcherDir, const config::GameProfile& profile);
  void ForgetAvatar(const std::string& profileID) { avatars_.erase(profileID); }

  // Follows the profile's game, cover and folder. None for a cover that cannot be read.
  const std::optional<engine::Image>& Preview(std::string_view launcherDir, const config::GameProfile& profile);

 private:
  using Source = std::array<std::string, 3>;

  std::map<std::string, engine::Image> avatars_;
  std::optional<Source> previewSource_;
  std::optional<engine::Image> preview_;
};

}  // namespace velqor::ui::screens

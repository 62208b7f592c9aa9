/*
 * Selects, stores, creates and deletes game profiles in a configuration that the caller owns.
 * Whatever changes the active profile goes through activate, so that ActiveProfileID and GamePath
 * change together. Refusals are returned before the configuration is touched.
 */
#include "app/profiles.h"

#include <algorithm>
#include <utility>

#include "base/text/text.h"

namespace velqor::app::profiles {
namespace {

// The predicate holds a view of `id`, whose text must outlive it.
auto hasID(std::string_view id) {
  return [id](const config::GameProfile& profile) { return text::EqualFold(profile.ID, id); };
}

void activate(config::Config& config, const config::GameProfile& profile) {
  config.ActiveProfileID = profile.ID;
  config.GamePath = profile.Path;
}

Error notFound(std::string_view id) { return Errorf("game profile {} was not found", text::Quote(id)); }

}  // namespace

Status Select(config::Config& config, std::string_view id) {
  const auto profile = config.Profile(id);
  if (!profile) return notFound(id);
  activate(config, *profile);
  return {};
}

Status Put(config::Config& config, config::GameProfile profile) {
  for (std::string* field : {&profile.ID, &profile.Name, &profile.Path, &profile.CoverPath}) {
    *field = std::string(text::Trim(*field));
  }
  if (profile.ID.empty()) return Errorf("game profile id is required");
  if (profile.Name.empty()) return Errorf("game profile name is required");

  // Has to come before the store below, which moves from `profile`.
  activate(config, profile);
  const auto stored = std::ranges::find_if(config.Profiles, hasID(profile.ID));
  (stored == config.Profiles.end() ? config.Profiles.emplace_back() : *stored) = std::move(profile);
  return {};
}

config::GameProfile Create(config::Config& config, std::string_view name) {
  config::GameProfile profile{.ID = "profile",
                              .Name = std::string(text::IsBlank(name) ? "New profile" : text::Trim(name))};
  // With "profile" and "profile-2" taken, the loop ends at "profile-3".
  for (int number = 2; config.Profile(profile.ID); ++number) profile.ID = fmt::format("profile-{}", number);
  activate(config, profile);
  config.Profiles.push_back(profile);
  return profile;
}

Status Delete(config::Config& config, std::string_view id) {
  if (config.Profiles.size() < 2) return Errorf("the last game profile cannot be deleted");
  if (std::erase_if(config.Profiles, hasID(id)) == 0) return notFound(id);
  // erase_if removes every profile that matches, so the list can be empty here in spite of the
  // size check, and front() must not be read then.
  if (text::EqualFold(config.ActiveProfileID, id) && !config.Profiles.empty()) {
    activate(config, config.Profiles.front());
  }
  return {};
}

}  // namespace velqor::app::profiles

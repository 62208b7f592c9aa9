#include "core/config/config.h"

#include <algorithm>
#include <array>
#include <set>

#include "base/text/text.h"
#include "core/config/endpoints.h"
#include "core/manifest/ids.h"

namespace velqor::config {
namespace {

constexpr int32_t CurrentSchema = 1;
constexpr std::string_view DefaultLanguage = "en";
constexpr std::array<std::string_view, 4> Languages{"de", "en", "ja", "ru"};

GameProfile defaultProfile() { return {.ID = "default", .Name = "ORVIK", .Game = std::string(manifest::OrvikGame)}; }

void trim(std::string& value) { value = std::string(text::Trim(value)); }
void trimAndLower(std::string& value) { value = text::Lower(text::Trim(value)); }

auto findProfile(auto& profiles, std::string_view id) {
  return std::ranges::find_if(profiles, [&](const GameProfile& profile) { return text::EqualFold(profile.ID, id); });
}

bool hasProfile(const Config& config, std::string_view id) { return !id.empty() && config.Profile(id); }

void normalize(GameProfile& profile) {
  for (std::string* value : {&profile.ID, &profile.Name, &profile.Path, &profile.CoverPath}) trim(*value);
  trimAndLower(profile.Game);
  if (profile.Game.empty()) profile.Game = manifest::OrvikGame;
  if (profile.Name.empty()) profile.Name = text::Upper(profile.Game) + " installation";
}

// Afterwards there is an active profile, and it agrees with GamePath.
void normalizeProfiles(Config& config) {
  for (GameProfile& profile : config.Profiles) normalize(profile);
  if (config.Profiles.empty()) config.Profiles.push_back(defaultProfile());
  if (!hasProfile(config, config.ActiveProfileID)) config.ActiveProfileID = config.Profiles.front().ID;

  GameProfile& active = *findProfile(config.Profiles, config.ActiveProfileID);
  if (active.Path.empty()) active.Path = text::Trim(config.GamePath);
  config.GamePath = active.Path;
}

Status validateProfiles(const std::vector<GameProfile>& profiles) {
  std::set<std::string> ids;
  for (const GameProfile& profile : profiles) {
    if (profile.ID.empty()) return Error("game profile has no id");
    if (!manifest::IsGame(profile.Game)) {
      return Errorf("unsupported game {} in profile {}", text::Quote(profile.Game), text::Quote(profile.ID));
    }
    if (!ids.insert(text::Lower(profile.ID)).second) {
      return Errorf("duplicate game profile id {}", text::Quote(profile.ID));
    }
  }
  if (profiles.empty()) return Error("at least one game profile is required");
  return {};
}

}  // namespace

Config Default() {
  return {.SchemaVersion = CurrentSchema,
          .Profiles = {defaultProfile()},
          .ActiveProfileID = defaultProfile().ID,
          .NetworkEnabled = true,
          .ManifestURL = DefaultManifestURL(),
          .CheckUpdatesOnStartup = true,
          .UpdateChannel = std::string(manifest::StableChannel),
          .Language = std::string(DefaultLanguage)};
}

void Config::Normalize() {
  if (NetworkSetupPending) NetworkEnabled = CheckUpdatesOnStartup = false;
  if (SchemaVersion == 0) SchemaVersion = CurrentSchema;
  if (UpdateChannel.empty()) UpdateChannel = manifest::StableChannel;
  trimAndLower(UpdateChannel);
  trimAndLower(Language);
  if (Language.empty()) Language = DefaultLanguage;
  normalizeProfiles(*this);
  ManifestURL = ManifestURLFor(ActiveGame());
  trim(LogPath);
}

Status Config::Validate() const {
  if (SchemaVersion != CurrentSchema) return Errorf("unsupported config schema version {}", SchemaVersion);
  if (!manifest::IsChannel(UpdateChannel)) return Errorf("unsupported update channel {}", text::Quote(UpdateChannel));
  if (std::ranges::find(Languages, Language) == Languages.end()) {
    return Errorf("unsupported language {}", text::Quote(Language));
  }
  TRY(validateProfiles(Profiles));
  if (!hasProfile(*this, ActiveProfileID)) {
    return Errorf("active game profile {} does not exist", text::Quote(ActiveProfileID));
  }
  return ValidateManifestURL(ManifestURL);
}

std::optional<GameProfile> Config::Profile(std::string_view id) const {
  const auto profile = findProfile(Profiles, id);
  if (profile == Profiles.end()) return std::nullopt;
  return *profile;
}

std::string Config::ActiveGame() const {
  const auto profile = ActiveProfile();
  return profile && !profile->Game.empty() ? profile->Game : std::string(manifest::OrvikGame);
}

}  // namespace velqor::config

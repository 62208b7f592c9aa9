#include "core/config/config.h"
#include "core/fsutil/json_file.h"
#include "platform/files/files.h"

namespace velqor::config {

constexpr auto JSONMembers(json::For<GameProfile>) {
  return std::tuple{
      json::Always("id", &GameProfile::ID),
      json::Always("name", &GameProfile::Name),
      json::Always("game", &GameProfile::Game),
      json::OmitEmpty("path", &GameProfile::Path),
      json::OmitEmpty("cover_path", &GameProfile::CoverPath),
  };
}

constexpr auto JSONMembers(json::For<Config>) {
  return std::tuple{
      json::Always("schema_version", &Config::SchemaVersion),
      json::OmitEmpty("game_path", &Config::GamePath),
      json::OmitEmpty("profiles", &Config::Profiles),
      json::OmitEmpty("active_profile_id", &Config::ActiveProfileID),
      json::Always("network_enabled", &Config::NetworkEnabled),
      json::OmitEmpty("network_setup_pending", &Config::NetworkSetupPending),
      json::OmitEmpty("manifest_url", &Config::ManifestURL),
      json::Always("check_updates_on_startup", &Config::CheckUpdatesOnStartup),
      json::Always("update_channel", &Config::UpdateChannel),
      json::OmitEmpty("skipped_launcher_version", &Config::SkippedLauncherVersion),
      json::OmitEmpty("log_path", &Config::LogPath),
      json::Always("language", &Config::Language),
  };
}

namespace {

Config firstRunDefaults() {
  Config config = Default();
  config.NetworkSetupPending = true;
  config.Normalize();
  return config;
}

}  // namespace

Result<Config> Parse(std::string_view document) {
  Config config = TRY(json::Unmarshal(document, Default()), "parse config");
  config.Normalize();
  TRY(config.Validate());
  return config;
}

Loaded Load(std::string_view path) {
  auto document = files::ReadAll(path);
  if (document.Is(io::ErrNotExist)) return {firstRunDefaults()};
  if (!document) return {firstRunDefaults(), document.error()};
  auto config = Parse(*document);
  if (!config) return {firstRunDefaults(), config.error(), *std::move(document)};
  return {*std::move(config)};
}

Status Save(std::string_view path, Config config) {
  config.Normalize();
  TRY(config.Validate());
  return fsutil::WriteJSONAtomic(path, config);
}

}  // namespace velqor::config

#pragma once

#include "base/json/json.h"
#include "core/manifest/manifest.h"

// The stored form of a catalog, for records that nest one. Validate a catalog that was read this way.
namespace velqor::manifest {

constexpr auto JSONMembers(json::For<Dependency>) {
  return std::tuple{
      json::Always("id", &Dependency::ID),
      json::OmitEmpty("min_version", &Dependency::MinVersion),
      json::OmitEmpty("max_version", &Dependency::MaxVersion),
      json::Always("required", &Dependency::Required),
      json::OmitEmpty("after", &Dependency::After),
  };
}

constexpr auto JSONMembers(json::For<File>) {
  return std::tuple{
      json::Always("path", &File::Path),
      json::OmitEmpty("sha256", &File::SHA256),
      json::OmitEmpty("size", &File::Size),
  };
}

constexpr auto JSONMembers(json::For<ChangelogEntry>) {
  return std::tuple{
      json::Always("version", &ChangelogEntry::Version),
      json::Always("notes", &ChangelogEntry::Notes),
      json::OmitEmpty("from_version", &ChangelogEntry::FromVersion),
  };
}

constexpr auto JSONMembers(json::For<Patch>) {
  return std::tuple{
      json::Always("id", &Patch::ID),
      json::Always("name", &Patch::Name),
      json::Always("version", &Patch::Version),
      json::OmitEmpty("description", &Patch::Description),
      json::Always("url", &Patch::URL),
      json::Always("sha256", &Patch::SHA256),
      json::OmitEmpty("size", &Patch::Size),
      json::OmitEmpty("changelog_url", &Patch::ChangelogURL),
      json::OmitEmpty("changelog", &Patch::Changelog),
      json::OmitEmpty("readme", &Patch::Readme),
      json::OmitEmpty("channel", &Patch::Channel),
      json::OmitEmpty("dependencies", &Patch::Dependencies),
      json::OmitEmpty("conflicts", &Patch::Conflicts),
      json::OmitEmpty("files", &Patch::Files),
      json::OmitEmpty("primary_file", &Patch::PrimaryFile),
      json::OmitEmpty("min_loader_version", &Patch::MinLoaderVersion),
      json::OmitEmpty("min_launcher_version", &Patch::MinLauncherVersion),
      json::OmitEmpty("changelog_localized", &Patch::ChangelogLocalized),
  };
}

constexpr auto JSONMembers(json::For<LoaderUpdate>) {
  return std::tuple{
      json::Always("version", &LoaderUpdate::Version),
      json::Always("url", &LoaderUpdate::URL),
      json::Always("sha256", &LoaderUpdate::SHA256),
      json::Always("size", &LoaderUpdate::Size),
      json::OmitEmpty("channel", &LoaderUpdate::Channel),
      json::OmitEmpty("changelog_url", &LoaderUpdate::ChangelogURL),
      json::OmitEmpty("changelog", &LoaderUpdate::Changelog),
      json::OmitEmpty("readme", &LoaderUpdate::Readme),
      json::Always("files", &LoaderUpdate::Files),
      json::OmitEmpty("changelog_localized", &LoaderUpdate::ChangelogLocalized),
  };
}

constexpr auto JSONMembers(json::For<LauncherUpdate>) {
  return std::tuple{
      json::Always("version", &LauncherUpdate::Version),
      json::Always("url", &LauncherUpdate::URL),
      json::Always("sha256", &LauncherUpdate::SHA256),
      json::OmitEmpty("size", &LauncherUpdate::Size),
      json::OmitEmpty("changelog_url", &LauncherUpdate::ChangelogURL),
  };
}

constexpr auto JSONMembers(json::For<Manifest>) {
  return std::tuple{
      json::Always("schema_version", &Manifest::SchemaVersion),
      json::OmitEmpty("channel", &Manifest::Channel),
      json::OmitEmpty("game", &Manifest::Game),
      json::OmitEmpty("min_loader_version", &Manifest::MinLoaderVersion),
      json::OmitEmpty("min_launcher_version", &Manifest::MinLauncherVersion),
      json::Always("patches", &Manifest::Patches),
      json::OmitEmpty("loader", &Manifest::Loader),
      json::OmitEmpty("launcher", &Manifest::Launcher),
  };
}

}  // namespace velqor::manifest

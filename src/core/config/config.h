#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors/result.h"

namespace velqor::config {

// One game installation that the user keeps. Relative paths count from the launcher's folder.
struct GameProfile {
  std::string ID;  // unique without regard to case
  std::string Name;
  std::string Game;
  std::string Path;  // empty for the installation beside the launcher
  std::string CoverPath;

  bool operator==(const GameProfile&) const = default;
};

// The user's settings. Start from Default().
struct Config {
  int32_t SchemaVersion = 0;
  std::string GamePath;  // repeats the active profile's path
  std::vector<GameProfile> Profiles;
  std::string ActiveProfileID;
  bool NetworkEnabled = false;
  bool NetworkSetupPending = false;  // the first-run question is still open, and the network stays off
  std::string ManifestURL;           // always follows the active profile's game
  bool CheckUpdatesOnStartup = false;
  std::string UpdateChannel;
  std::string SkippedLauncherVersion;
  std::string LogPath;  // empty for the default log file
  std::string Language;

  // Trims, lower-cases, fills in what is missing and derives GamePath and ManifestURL.
  void Normalize();

  // Compares exactly, so normalise first.
  Status Validate() const;

  // The first profile of that id, without regard to case.
  std::optional<GameProfile> Profile(std::string_view id) const;
  std::optional<GameProfile> ActiveProfile() const { return Profile(ActiveProfileID); }

  // "orvik" when there is no active profile, or it names no game.
  std::string ActiveGame() const;

  bool operator==(const Config&) const = default;
};

Config Default();

// Reads a stored configuration on top of the defaults, and normalises and validates it.
Result<Config> Parse(std::string_view document);

struct Loaded {
  Config Value;  // usable in any case
  Status Outcome;
  std::optional<std::string> Unread;  // what a file held that could be read but not used
};

// A missing file gives the first-run defaults. So does an unreadable or invalid one, together with the error, and
// with the bytes of an invalid one.
Loaded Load(std::string_view path);

// Stores the configuration in its normal form, unless it is invalid.
Status Save(std::string_view path, Config config);

}  // namespace velqor::config

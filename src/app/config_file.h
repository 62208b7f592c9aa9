#pragma once

#include <optional>
#include <string>

#include "app/runtime.h"

namespace velqor::app {

// Followed by the copy's path, on the message line until the player does something else.
inline constexpr std::string_view KeptConfigMessage = "The unreadable configuration was kept as: ";

// config.json changed between the read that a save began with and the write: another launcher saved.
inline constexpr NamedError ErrConfigChangedMeanwhile{"config.json was changed while it was saved"};

// What config.json holds as a save begins.
struct StoredConfig {
  std::optional<std::string> Bytes;     // none while there is no file
  std::optional<config::Config> Value;  // where it loads
};

Result<StoredConfig> ReadStoredConfig(const config::Paths& paths);

// What a save makes its one change to. Another launcher on the data folder, or the player in an editor, may have saved
// since this window read the file, so that is what the file holds, where it loads; else the window's own.
config::Config SaveBase(const State& state, const StoredConfig& stored);

// Stores a configuration made from `stored` and, once that has worked, makes it the one in force. A file that failed
// to load may be one typo away from all the user's profiles, and so may one that the player edited by hand while the
// window was open. So what the file held at the start, when it did not load (or, when it could not even be read then,
// what it holds at the first save after that), and what it holds now, when it cannot be loaded, are first copied to its
// name with ".bkp" appended, or, when that holds other bytes already, with ".2.bkp" and so on. Tells whether it kept
// such a copy, which it names on the message line. Fails with ErrConfigChangedMeanwhile, and writes nothing, when the
// file no longer holds what `stored` read.
Result<bool> CommitConfig(Runtime& runtime, State& state, const StoredConfig& stored, config::Config config);

}  // namespace velqor::app

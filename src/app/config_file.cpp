#include "app/config_file.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

// Far more than the typos that a player makes and mends in turn. Beyond it a save fails, and overwrites nothing.
constexpr int MaxKeptConfigs = 100;

std::string keptConfigName(const std::string& file, int number) {
  return number == 1 ? file + ".bkp" : fmt::format("{}.{}.bkp", file, number);
}

// The bytes that a save would lose: those that failed to load at the start or, when none could even be read there,
// what the file holds at the first save after that, whatever it is, for the window ran on the defaults in its place;
// and what it holds at any save when it cannot be loaded, such as a player's edit with a typo, which may hold profiles
// that are in no other file. Each once.
std::vector<std::string> bytesToKeep(const State& state, const StoredConfig& stored) {
  std::vector<std::string> kept;
  if (state.UnreadConfig) kept.push_back(*state.UnreadConfig);
  const bool neverRead = state.ConfigUnloaded && !state.UnreadConfig;
  if (stored.Bytes && (neverRead || !stored.Value) && std::ranges::find(kept, *stored.Bytes) == kept.end()) {
    kept.push_back(*stored.Bytes);
  }
  return kept;
}

// Whether the copy holds those bytes once this returns. A copy is made where there is none, and never written over: it
// may be an earlier file of the player's, or another window's copy of this one.
Result<bool> keeps(const std::string& copy, std::string_view bytes) {
  // A copy that keeps appearing and going again, as nothing of ours makes it, is given up on rather than waited for.
  constexpr int Tries = 3;
  for (int tries = 1;; ++tries) {
    const Result<std::string> held = files::ReadAll(copy);
    if (held) return *held == bytes;
    if (!held.Is(io::ErrNotExist)) return held.error();
    const Status created = fsutil::AtomicCreateFile(copy, bytes);
    // Another window made it first, and what it holds decides.
    if (created.Is(io::ErrExist) && tries < Tries) continue;
    TRY(created);
    return true;
  }
}

// Where the copy of those bytes is: an earlier one that holds them, or a new one.
Result<std::string> keepUnreadFile(Runtime& runtime, std::string_view bytes) {
  for (int number = 1; number <= MaxKeptConfigs; ++number) {
    std::string copy = keptConfigName(runtime.Paths.ConfigFile, number);
    if (!TRY(keeps(copy, bytes))) continue;
    runtime.Log->Warn("config file could not be loaded; keeping a copy as {}", copy);
    return copy;
  }
  return Errorf("{} copies of unreadable configurations are kept already", MaxKeptConfigs);
}

// Where the copies are of what the save would lose.
Result<std::vector<std::string>> keepUnreadFiles(Runtime& runtime, const State& state, const StoredConfig& stored) {
  std::vector<std::string> copies;
  for (const std::string& bytes : bytesToKeep(state, stored)) copies.push_back(TRY(keepUnreadFile(runtime, bytes)));
  return copies;
}

}  // namespace

Result<StoredConfig> ReadStoredConfig(const config::Paths& paths) {
  Result<std::string> bytes = files::ReadAll(paths.ConfigFile);
  if (bytes.Is(io::ErrNotExist)) return StoredConfig{};
  StoredConfig stored{.Bytes = TRY(std::move(bytes))};
  if (auto loaded = config::Parse(*stored.Bytes)) stored.Value = *std::move(loaded);
  return stored;
}

config::Config SaveBase(const State& state, const StoredConfig& stored) {
  return stored.Value ? *stored.Value : state.Config;
}

Result<bool> CommitConfig(Runtime& runtime, State& state, const StoredConfig& stored, config::Config config) {
  // Read again just before the write, which leaves another launcher only the moment in between.
  if (TRY(ReadStoredConfig(runtime.Paths), "save config").Bytes != stored.Bytes) return ErrConfigChangedMeanwhile;
  const std::vector<std::string> copies = TRY(keepUnreadFiles(runtime, state, stored), "save config");
  TRY(config::Save(runtime.Paths.ConfigFile, config), "save config");
  state.ConfigUnloaded = false;
  state.UnreadConfig.reset();
  state.Config = std::move(config);
  state.Bump();
  // The profiles that the player misses are in that file, and they would not learn of it otherwise.
  if (copies.empty()) return false;
  state.Insist(MessageKind::Error, std::string(KeptConfigMessage) + text::Join(copies, ", "));
  return true;
}

}  // namespace velqor::app

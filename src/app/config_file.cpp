#include "app/config_file.h"

#include <optional>
#include <utility>

#include "core/fsutil/files.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

// Far more than the typos that a player makes and mends in turn. Beyond it a save fails, and overwrites nothing.
constexpr int MaxKeptConfigs = 100;

std::string keptConfigName(const std::string& file, int number) {
  return number == 1 ? file + ".bkp" : fmt::format("{}.{}.bkp", file, number);
}

// The bytes that failed to load or, when they could not even be read, what the file holds now. Nothing when the file
// has gone and none were read.
Result<std::optional<std::string>> unreadBytes(const Runtime& runtime, const State& state) {
  if (state.UnreadConfig) return state.UnreadConfig;
  Result<std::string> now = files::ReadAll(runtime.Paths.ConfigFile);
  if (now.Is(io::ErrNotExist)) return std::nullopt;
  return TRY(std::move(now));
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

// Where the copy is; nothing when there is nothing to keep.
Result<std::optional<std::string>> keepUnreadFile(Runtime& runtime, const State& state) {
  const std::optional<std::string> bytes = TRY(unreadBytes(runtime, state));
  if (!bytes) return std::nullopt;
  for (int number = 1; number <= MaxKeptConfigs; ++number) {
    std::string copy = keptConfigName(runtime.Paths.ConfigFile, number);
    if (!TRY(keeps(copy, *bytes))) continue;
    runtime.Log->Warn("config file could not be loaded; keeping a copy as {}", copy);
    return copy;
  }
  return Errorf("{} copies of unreadable configurations are kept already", MaxKeptConfigs);
}

}  // namespace

Status CommitConfig(Runtime& runtime, State& state, config::Config config) {
  std::optional<std::string> copy;
  if (state.ConfigFileUnread) copy = TRY(keepUnreadFile(runtime, state), "save config");
  TRY(config::Save(runtime.Paths.ConfigFile, config), "save config");
  state.ConfigFileUnread = false;
  state.UnreadConfig.reset();
  state.Config = std::move(config);
  state.Bump();
  // The profiles that the player misses are in that file, and they would not learn of it otherwise.
  if (copy) state.Insist(MessageKind::Error, std::string(KeptConfigMessage) + *copy);
  return {};
}

}  // namespace velqor::app

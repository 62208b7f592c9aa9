#include "app/config_file.h"

#include <optional>
#include <utility>

#include "core/fsutil/files.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

// Where the copy went; nothing when the file has gone in the meantime.
Result<std::optional<std::string>> keepUnreadFile(Runtime& runtime) {
  const std::string& file = runtime.Paths.ConfigFile;
  if (files::Stat(file).Is(io::ErrNotExist)) return std::nullopt;
  std::string copy = file + ".bkp";
  TRY(fsutil::CopyFile(copy, file));
  runtime.Log->Warn("config file could not be loaded; keeping a copy as {}", copy);
  return copy;
}

}  // namespace

Status CommitConfig(Runtime& runtime, State& state, config::Config config) {
  std::optional<std::string> copy;
  if (state.ConfigFileUnread) copy = TRY(keepUnreadFile(runtime), "save config");
  TRY(config::Save(runtime.Paths.ConfigFile, config), "save config");
  state.ConfigFileUnread = false;
  state.Config = std::move(config);
  state.Bump();
  // The profiles that the player misses are in that file, and they would not learn of it otherwise.
  if (copy) state.Insist(MessageKind::Error, std::string(KeptConfigMessage) + *copy);
  return {};
}

}  // namespace velqor::app

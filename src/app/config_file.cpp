#include "app/config_file.h"

#include <utility>

#include "core/fsutil/files.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

Status keepUnreadFile(Runtime& runtime) {
  const std::string& file = runtime.Paths.ConfigFile;
  if (files::Stat(file).Is(io::ErrNotExist)) return {};
  const std::string copy = file + ".bkp";
  TRY(fsutil::CopyFile(copy, file));
  runtime.Log->Warn("config file could not be loaded; keeping a copy as {}", copy);
  return {};
}

}  // namespace

Status CommitConfig(Runtime& runtime, State& state, config::Config config) {
  if (state.ConfigFileUnread) TRY(keepUnreadFile(runtime), "save config");
  TRY(config::Save(runtime.Paths.ConfigFile, config), "save config");
  state.ConfigFileUnread = false;
  state.Config = std::move(config);
  state.Bump();
  return {};
}

}  // namespace velqor::app

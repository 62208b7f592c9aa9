/*
 * Looks for a running game by its executable's name in the process list, and starts one only when
 * that search finds none. A failure to list the processes is passed on and does not count as "not
 * running", so Launch starts nothing then.
 */
#include "core/game/launch.h"

#include <algorithm>

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/fsutil/files.h"
#include "core/manifest/ids.h"
#include "platform/process/process.h"

namespace velqor::game {

namespace {

Result<bool> runs(std::string_view exeName) {
  const auto running = TRY(process::List());
  return std::ranges::any_of(running,
                             [&](const process::Entry& entry) { return text::EqualFold(entry.ExeName, exeName); });
}

}  // namespace

Result<bool> IsRunningInfo(const Info& info) {
  // An Info without an executable name is treated as ORVIK's.
  return runs(info.ExeName.empty() ? SpecFor(manifest::OrvikGame).ExeName : info.ExeName);
}

Result<bool> RunsIn(std::string_view dir) {
  for (const std::string_view id : {manifest::OrvikGame, manifest::DroskGame}) {
    const std::string_view exeName = SpecFor(id).ExeName;
    // The processes are listed only for a game whose executable is in the folder. If both games
    // lie there, either one running is enough.
    if (fsutil::FindFile(dir, exeName) && TRY(runs(exeName))) return true;
  }
  return false;
}

Result<uint32_t> Launch(const Info& info) {
  if (text::IsBlank(info.ExePath)) return Errorf("{}: executable path is empty", ErrInstallationNotFound);
  if (TRY(IsRunningInfo(info), "check running game")) return ErrGameRunning;

  const process::Command command{.Path = info.ExePath, .Dir = path::Clean(info.Dir), .NewProcessGroup = true};
  const auto started = TRY(process::Process::Start(command), "start {}", path::Base(info.ExePath));
  return started.ID();
}

}  // namespace velqor::game

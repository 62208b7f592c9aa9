#include "app/app.h"

#include <utility>

#include "app/detection.h"
#include "app/game_process.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "app/update_check.h"
#include "core/version/version.h"
#include "platform/files/files.h"

namespace velqor::app {
namespace {

// Nobody has seen the state yet, so the revision stays as it is.
void greet(State& state, MessageKind kind, std::string message) {
  state.Message = std::move(message);
  state.MessageKind = kind;
}

void adoptConfig(Runtime& runtime, State& state, config::Loaded loaded) {
  state.Config = std::move(loaded.Value);
  if (!loaded.Outcome) {
    const Error& error = loaded.Outcome.error();
    state.ConfigUnloaded = true;
    state.UnreadConfig = std::move(loaded.Unread);
    greet(state, MessageKind::Error, "Configuration could not be loaded; defaults are in use: " + error.Text());
    state.MessageWaits = true;  // it tells why the profiles are gone, which no scan should hide
    runtime.Log->Error("load config: {}", error);
  }
  if (!files::Stat(runtime.Paths.ConfigFile).Is(io::ErrNotExist)) return;
  if (const Status saved = config::Save(runtime.Paths.ConfigFile, state.Config); !saved) {
    runtime.Log->Warn("write default config: {}", saved.error());
  }
}

// What a launcher that died left half done is finished before anything looks at the game folder. A change that cannot
// be taken back now is tried again at the next start, and that folder is not changed until then. One that could not be
// begun, because the claim or its journal cannot be taken, is tried again by each change, which is refused until then.
// Tells whether another launcher holds the claim, which takes back what others left when it can.
bool recoverChanges(Runtime& runtime, State& state) {
  const auto recoveries = runtime.Updater.TakeBackChanges();
  if (recoveries.Is(updater::ErrChangesClaimed)) return true;
  if (!recoveries) {
    NoteUnclaimed(runtime, state, recoveries.error());
    greet(state, MessageKind::Error, recoveries.error().Text());
    state.MessageWaits = true;  // it tells why nothing can be changed
    return false;
  }
  // Each on a line of its own, as a change tells them. What waits stays in view on its own.
  const Recovered told = TellRecoveries(runtime, state, *recoveries);
  if (!told.Lines.empty()) {
    greet(state, MessageKind::Info, told.Lines);
    state.MessageWaits = true;  // no scan should hide what became of the player's files
  }
  return false;
}

void startUp(Runtime& runtime, State& state) {
  const bool claimedElsewhere = recoverChanges(runtime, state);
  DetectGame(runtime, state);
  NoteMovedHere(runtime, state);
  if (claimedElsewhere) NoteWhatWaitsHere(runtime, state);
  runtime.Updater.RemoveLegacyCaches();
  LoadCachedCatalog(runtime, state);
  RebuildRows(runtime, state);

  runtime.Workers.Start([&runtime] { MonitorGame(runtime); });
  if (state.GameFound() && !state.MessageWaits) greet(state, MessageKind::Info, std::string(ScanningMessage));
  StartScan(runtime, state);
  CheckUpdatesOnStartup(runtime, state);
}

}  // namespace

Result<std::unique_ptr<App>> App::Open(std::string_view launcherDir) {
  const config::Paths paths = config::NewPaths(TRY(files::Abs(launcherDir)));
  TRY(paths.Ensure(), "create launcher directories");
  config::Loaded loaded = config::Load(paths.ConfigFile);
  const logging::Opened log = logging::New(config::ResolveLogPath(paths.LauncherDir, loaded.Value));
  log.Log->Info("starting {} {} (windows/386)", ProductName, version::LauncherVersion());

  auto runtime = std::make_unique<Runtime>(paths, log.Log);
  const auto state = runtime->State.Write();
  adoptConfig(*runtime, *state, std::move(loaded));
  if (!log.Outcome) greet(*state, MessageKind::Error, "Cannot open log file: " + log.Outcome.error().Text());
  startUp(*runtime, *state);
  return std::unique_ptr<App>(new App(std::move(runtime)));
}

App::App(std::unique_ptr<Runtime> runtime) : runtime_(std::move(runtime)) {}

App::~App() { Close(); }

void App::Close() {
  runtime_->Root.Cancel();
  runtime_->Workers.Join();
  runtime_->State.Write()->Scanned.reset();  // and with it the watch of the patch folder, which holds it open
  runtime_->Log->Info("shutdown");           // dropped once the log is closed
  Ignore(runtime_->Log->Close());
}

const std::string& App::LauncherDir() const { return runtime_->Paths.LauncherDir; }

const config::Paths& App::Paths() const { return runtime_->Paths; }

std::string App::LogPath() const { return runtime_->Log->Path(); }

Snapshot App::Snapshot() const { return runtime_->State.Read()->Snapshot(); }

uint64_t App::Revision() const { return runtime_->State.Read()->Revision; }

calendar::Time App::CheckCachedAt() const { return runtime_->State.Read()->Catalog.Fetched; }

void App::Notify(std::string message, MessageKind kind) { runtime_->State.Write()->Say(kind, std::move(message)); }

void App::Acknowledge(std::string message, MessageKind kind) {
  runtime_->State.Write()->Report(kind, std::move(message));
}

}  // namespace velqor::app

#include "app/update_check.h"

#include <thread>
#include <utility>

#include "app/app.h"
#include "app/launcher_update.h"
#include "app/scans.h"
#include "app/settings.h"
#include "app/tasks.h"
#include "base/text/text.h"
#include "platform/os/os.h"

namespace velqor::app {
namespace {

updater::CatalogSource configuredSource(const config::Config& config) {
  return {config.ManifestURL, config.UpdateChannel};
}

void adoptCatalog(State& state, const updater::FetchedCatalog& catalog, UpdateCheckState how) {
  state.Catalog = {catalog.Manifest, catalog.FetchedAt, configuredSource(state.Config)};
  state.CheckState = how;
  state.CheckMessage.clear();
}

Result<updater::FetchedCatalog> fetchCatalog(Runtime& runtime, const cancel::Context& context,
                                             const config::Config& config) {
  const auto catalog = TRY(runtime.Updater.CheckSecure(context, config.ManifestURL, config.UpdateChannel));
  const std::string& game = catalog.Manifest->Game;
  if (game.empty() || text::EqualFold(game, config.ActiveGame())) return catalog;
  return Errorf("catalog is for {}, but the active profile is {}", game, config.ActiveGame());
}

// Settings cannot be saved while the check runs, so its result is for the configuration in force. A check that the
// player did not ask for leaves a message that waits for them in place; the status bar shows the outcome all the same.
void applyCatalogCheck(Runtime& runtime, State& state, const Result<updater::FetchedCatalog>& catalog, bool asked) {
  const auto tell = asked ? &State::Say : &State::Report;
  if (catalog) {
    adoptCatalog(state, *catalog, UpdateCheckState::OK);
    RebuildRows(runtime, state);
    (state.*tell)(MessageKind::Success,
                  fmt::format("Update catalog loaded: {} packages.", catalog->Manifest->Patches.size()));
  } else if (IsCancellation(catalog.error())) {
    state.CheckState = UpdateCheckState::Idle;
    state.CheckMessage.clear();
    (state.*tell)(MessageKind::Info, "Update check cancelled.");
  } else {
    state.CheckState = UpdateCheckState::Failed;
    state.CheckMessage = catalog.error().Text();
    (state.*tell)(MessageKind::Error, "Patch catalog check failed: " + state.CheckMessage);
    runtime.Log->Warn("update check failed: {}", catalog.error());
  }
}

// The two halves run side by side, and each shows its result as soon as it has one.
void check(Runtime& runtime, const cancel::Context& context, const config::Config& config, std::string_view executable,
           bool asked) {
  std::jthread launcherHalf;
  if (ProductionLauncher()) {
    launcherHalf = std::jthread([&] { CheckLauncher(runtime, context, configuredSource(config), executable); });
  }
  const auto catalog = fetchCatalog(runtime, context, config);
  applyCatalogCheck(runtime, *runtime.State.Write(), catalog, asked);
}

Status startCheck(Runtime& runtime, State& state, bool asked) {
  const std::string executable = TRY(os::ExecutablePath(), "locate launcher executable");
  if (state.Task.Active) return ErrTaskRunning;
  if (text::IsBlank(state.Config.ManifestURL)) return Errorf("update manifest URL is not configured in Settings");
  if (!state.Config.NetworkEnabled) return ErrNetworkDisabled;

  TRY(StartQuery(runtime, state, "Checking for updates",
                 [&runtime, config = state.Config, executable, asked](const cancel::Context& context) {
                   check(runtime, context, config, executable, asked);
                   return Conclusion{};
                 }));
  state.CheckState = UpdateCheckState::Checking;
  state.CheckMessage = "Checking for updates...";
  state.Launcher = {.State = ProductionLauncher() ? UpdateCheckState::Checking : UpdateCheckState::None};
  return {};
}

}  // namespace

void LoadCachedCatalog(Runtime& runtime, State& state) {
  if (state.Config.ManifestURL.empty()) return;
  const auto cached = runtime.Updater.LoadCache(state.Config.ManifestURL, state.Config.UpdateChannel);
  if (!cached) return runtime.Log->Warn("load cached manifest: {}", cached.error());
  if (!cached->has_value()) return;
  adoptCatalog(state, **cached, UpdateCheckState::Cached);
  runtime.Log->Info("cached manifest loaded: {} patches", state.Catalog.Manifest->Patches.size());
}

void CheckUpdatesOnStartup(Runtime& runtime, State& state) {
  const config::Config& config = state.Config;
  const bool wanted = !config.NetworkSetupPending && config.NetworkEnabled && config.CheckUpdatesOnStartup;
  if (!wanted || config.ManifestURL.empty()) return;
  if (const Status started = startCheck(runtime, state, /*asked=*/false); !started) {
    runtime.Log->Warn("automatic update check: {}", started.error());
  }
}

Status App::CheckUpdates() { return startCheck(*runtime_, *runtime_->State.Write(), /*asked=*/true); }

Status App::CompleteNetworkSetup(bool allowed, bool checkOnStartup) {
  if (!runtime_->State.Read()->Config.NetworkSetupPending) return {};
  TRY(ChangeSettings(
      *runtime_,
      [&](config::Config& config) {
        config.NetworkSetupPending = false;
        config.NetworkEnabled = allowed;
        config.CheckUpdatesOnStartup = allowed && checkOnStartup;
        return Status{};
      },
      std::nullopt));
  CheckUpdatesOnStartup(*runtime_, *runtime_->State.Write());
  return {};
}

}  // namespace velqor::app

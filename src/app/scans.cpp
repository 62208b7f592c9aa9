#include "app/scans.h"

#include <utility>

#include "app/app.h"

namespace velqor::app {
namespace {

void logScan(logging::Logger& log, std::string_view logName, const Result<patches::ScanResult>& scan) {
  if (!scan) return log.Error("{}: {}", logName, scan.error());
  for (const patches::Warning& warning : scan->Warnings) log.Warn("{}: {}", logName, warning.Message);
  log.Info("patch scan: {} patches", scan->Patches.size());
  for (const patches::Patch& patch : scan->Patches) {
    log.Info("patch found: id={} version={} enabled={} file={}", patch.ID, patch.Version, patch.Enabled,
             patch.FileName);
  }
}

// Called with the scan lock held. Unless the result is stale, `report` gets it once it has been applied.
template <class Report>
void scanAndApply(Runtime& runtime, const ScanTicket& ticket, std::string_view logName, Report report) {
  auto scan = ticket.Manager->Scan();
  if (ticket != runtime.State.Read()->CurrentScan()) return;

  // A line for each patch is too much writing to keep the interface waiting for.
  logScan(*runtime.Log, logName, scan);

  const auto state = runtime.State.Write();
  if (ticket != state->CurrentScan()) return;
  if (!scan) return report(*state, scan.error());
  state->Installed = std::move(scan->Patches);
  RebuildRows(runtime, *state);
  state->Bump();
  report(*state, Status{});
}

void runQueuedScan(Runtime& runtime) {
  const std::lock_guard scanning(runtime.Scanning);
  const ScanTicket ticket = *std::exchange(runtime.State.Write()->QueuedScan, std::nullopt);
  scanAndApply(runtime, ticket, "patch scan", [](State& state, const Status& scanned) {
    if (!scanned) return state.Say(MessageKind::Error, "Patch scan failed: " + scanned.error().Text());
    if (state.Message != ScanningMessage) return;
    state.Say(MessageKind::Info, fmt::format("Found {} patch files.", state.Installed.size()));
  });
}

}  // namespace

void RebuildRows(Runtime& runtime, State& state) {
  // Only an installed patch can be rolled back, so without any the backups need not be read.
  const auto backupIDs = state.Installed.empty() ? std::set<std::string>{} : runtime.Updater.BackupIDs();
  state.Rows = std::make_shared<const PatchList>(BuildRows(state.Context(), state.Installed, backupIDs));
}

void ForgetInstalled(State& state) {
  ++state.ScanEpoch;
  state.Installed.clear();
}

void StartScan(Runtime& runtime, State& state) {
  if (!state.GameFound() || state.Task.Mutating) return;
  // A scan that has not begun yet serves this request too, so at most one thread ever waits for its turn.
  if (std::exchange(state.QueuedScan, state.CurrentScan())) return;
  runtime.Workers.Start([&runtime] { runQueuedScan(runtime); });
}

void RescanNow(Runtime& runtime) {
  const std::lock_guard scanning(runtime.Scanning);
  const ScanTicket ticket = runtime.State.Read()->CurrentScan();
  if (ticket.Manager) scanAndApply(runtime, ticket, "patch rescan", [](State&, const Status&) {});
}

void App::RefreshPatches() {
  const std::lock_guard operation(runtime_->Operation);
  StartScan(*runtime_, *runtime_->State.Write());
}

}  // namespace velqor::app

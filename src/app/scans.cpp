#include "app/scans.h"

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/tasks.h"

namespace velqor::app {
namespace {

// What the log tells of a scan. The state takes the patches, so the little that the log needs is copied first.
class ScanLog {
 public:
  explicit ScanLog(const Result<patches::ScanResult>& scan) {
    if (!scan) return;
    found_.reserve(scan->Patches.size());
    for (const patches::Patch& patch : scan->Patches) {
      found_.push_back({patch.ID, patch.Version, patch.FileName, patch.Enabled});
    }
  }

  void Write(logging::Logger& log, std::string_view logName, const Result<patches::ScanResult>& scan) const {
    if (!scan) return log.Error("{}: {}", logName, scan.error());
    for (const patches::Warning& warning : scan->Warnings) log.Warn("{}: {}", logName, warning.Message);
    log.Info("patch scan: {} patches", found_.size());
    for (const Found& patch : found_) {
      log.Info("patch found: id={} version={} enabled={} file={}", patch.ID, patch.Version, patch.Enabled,
               patch.FileName);
    }
  }

 private:
  struct Found {
    std::string ID, Version, FileName;
    bool Enabled = false;
  };
  std::vector<Found> found_;
};

// Tells whether the result was still current, and so has been applied and reported.
template <class Report>
bool apply(Runtime& runtime, const ScanTicket& ticket, Result<patches::ScanResult>& scan, Report& report) {
  const auto state = runtime.State.Write();
  if (ticket != state->CurrentScan()) return false;
  if (!scan) {
    report(*state, scan.error());
    return true;
  }
  state->Installed = std::move(scan->Patches);
  RebuildRows(runtime, *state);
  state->Bump();
  report(*state, Status{});
  return true;
}

// Called with the scan lock held, which also keeps the scans' lines in the log in their order. Unless the result is
// stale, `report` gets it once it has been applied.
template <class Report>
void scanAndApply(Runtime& runtime, const ScanTicket& ticket, std::string_view logName, Report report) {
  auto scan = ticket.Manager->Scan();
  const ScanLog log(scan);
  // A line for each patch is too much writing to keep the interface waiting for, so it comes once the state is free.
  if (apply(runtime, ticket, scan, report)) log.Write(*runtime.Log, logName, scan);
}

void runQueuedScan(Runtime& runtime) {
  const std::lock_guard scanning(runtime.Scanning);
  const ScanTicket ticket = *std::exchange(runtime.State.Write()->QueuedScan, std::nullopt);
  scanAndApply(runtime, ticket, "patch scan", [](State& state, const Status& scanned) {
    if (!scanned) return state.Report(MessageKind::Error, "Patch scan failed: " + scanned.error().Text());
    if (state.Message != ScanningMessage) return;
    state.Report(MessageKind::Info, fmt::format("Found {} patch files.", state.Installed.size()));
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

Status CheckRowCurrent(Runtime& runtime, const PatchView& seen) {
  // A scan that is under way may have listed the folder before the other launcher's change, so its result goes. This
  // one does not wait for it, nor does it log what it finds: a scan that the player asks for does that.
  const ScanTicket ticket = [&runtime] {
    const auto state = runtime.State.Write();
    ++state->ScanEpoch;
    return state->CurrentScan();
  }();
  if (!ticket.Manager) return ErrGameNotConfigured;
  auto scan = ticket.Manager->Scan();
  Status scanned = Errorf("the patch folder changed during the scan");  // stays when the result came too late
  auto report = [&scanned](State&, const Status& applied) { scanned = applied; };
  apply(runtime, ticket, scan, report);
  TRY(scanned, "scan patch files");

  const auto rows = runtime.State.Read()->Rows;
  const PatchView* now = FindRow(*rows, seen.ID);
  // What a change acts on: the module, its version, and the backup that a rollback would take back.
  const auto standing = [](const PatchView& row) {
    return std::tie(row.Installed, row.Enabled, row.Version, row.RelPath, row.CanRollback);
  };
  if (now ? standing(*now) != standing(seen) : seen.Installed) return ErrPatchListOutdated;
  return {};
}

void App::RefreshPatches() {
  const std::lock_guard operation(runtime_->Operation);
  RetryWaitingChanges(*runtime_);
  StartScan(*runtime_, *runtime_->State.Write());
}

}  // namespace velqor::app

#include "app/scans.h"

#include <algorithm>
#include <span>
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

// A look, and where the watch of the patch folder stood when it was taken.
struct Sighting {
  DiskLook Look;
  std::shared_ptr<files::FolderWatch> Watch;
  uint64_t Heard = 0;
};

// Reads the patch folder, and keeps a watch on it from then on, where it can.
std::optional<Sighting> lookAt(Runtime& runtime, const patches::Manager& manager,
                               std::shared_ptr<files::FolderWatch> watch) {
  if (!watch || !watch->Listening() || !watch->StillThere()) watch = manager.Watch().value_or(nullptr);
  const uint64_t heard = watch ? watch->Now() : 0;
  auto patches = manager.Look();
  auto backups = runtime.Updater.LookAtBackups();
  if (!patches || !backups) return std::nullopt;
  return Sighting{{*std::move(patches), *std::move(backups)}, std::move(watch), heard};
}

using Entries = std::vector<files::StampedEntry>;

// The entries after those changes, when they are only renames: an entry that went is looked at under its new name.
std::optional<Entries> followRenames(Entries entries, std::span<const files::FolderChange> changes,
                                     const patches::Manager& manager) {
  for (const files::FolderChange& change : changes) {
    const auto place = std::ranges::lower_bound(entries, change.Name, {}, &files::StampedEntry::Name);
    const bool listed = place != entries.end() && place->Name == change.Name;
    if (change.What == files::FolderChange::RenamedFrom && listed) {
      entries.erase(place);
    } else if (change.What == files::FolderChange::RenamedTo && !listed) {
      auto entry = manager.LookAtEntry(change.Name);
      if (!entry) return std::nullopt;
      entries.insert(place, *std::move(entry));
    } else {
      return std::nullopt;
    }
  }
  return entries;
}

// Whether the entries have the module file of the patch that a change acts on, under either of its names, as it is now.
bool listAsItIs(const Entries& entries, std::string_view moduleName, const patches::Manager& manager) {
  if (moduleName.empty()) return true;
  for (const std::string& name : {std::string(moduleName), patches::OppositePatchPath(moduleName)}) {
    const auto listed = std::ranges::lower_bound(entries, name, {}, &files::StampedEntry::Name);
    const auto now = manager.LookAtEntry(name);
    const bool wasListed = listed != entries.end() && listed->Name == name;
    if (wasListed ? !now || *now != *listed : !now.Is(io::ErrNotExist)) return false;
  }
  return true;
}

// Without a read of the patch folder, where the watch can tell what has changed there since the rows' look. Windows
// tells of a change as it is made, and the watch's thread hears of it a moment later. Another launcher may let go of
// the claim within that moment, so the module that the change acts on is looked at itself, and the folder's own stamp
// shows whether any other entry has been added, removed or renamed.
std::optional<Sighting> lookAgain(Runtime& runtime, const patches::Manager& manager, const ScannedDisk& scanned,
                                  std::string_view moduleName) {
  if (!scanned.Look || !scanned.Look->Patches.Entries || !scanned.Watch || !scanned.Watch->StillThere()) {
    return std::nullopt;
  }
  auto folder = manager.LookAtFolder();
  const auto heard = scanned.Watch->Since(scanned.Heard);
  if (!folder || !heard) return std::nullopt;
  auto entries = followRenames(*scanned.Look->Patches.Entries, heard->Changes, manager);
  if (entries && !listAsItIs(*entries, moduleName, manager)) return std::nullopt;
  auto index = manager.LookAtIndex();
  auto backups = runtime.Updater.LookAtBackups();
  if (!entries || !index || !backups) return std::nullopt;
  patches::FolderLook patches{std::move(entries), *std::move(folder), *std::move(index)};
  return Sighting{{std::move(patches), *std::move(backups)}, scanned.Watch, heard->Next};
}

struct Scan {
  std::optional<Sighting> Look;
  Result<patches::ScanResult> Patches;
  std::optional<NewestBackups> Backups = NewestBackups{};  // none when they were left for another thread to read
};

// Where a scan runs: the window's thread waits for no backup record, and leaves those that it has not read yet.
enum class Thread { Background, Window };

// The look comes first, so that whatever changes while the scan reads makes the next look differ from it.
Scan scan(Runtime& runtime, const patches::Manager& manager, std::shared_ptr<files::FolderWatch> watch,
          Thread thread = Thread::Background) {
  Scan result{lookAt(runtime, manager, std::move(watch)), manager.Scan()};
  // Only an installed patch can be rolled back, so without any the backups need not be read.
  if (result.Patches && !result.Patches->Patches.empty()) {
    result.Backups = thread == Thread::Window ? runtime.Updater.KnownNewestBackups() : runtime.Updater.NewestBackups();
  }
  return result;
}

// Rows whose backups are not those of the look do not show it, so that a change scans again.
std::shared_ptr<const ScannedDisk> remember(std::optional<Sighting> look, std::shared_ptr<const NewestBackups> backups,
                                            bool backupsAsLooked = true) {
  if (!look) return std::make_shared<const ScannedDisk>(nullptr, nullptr, 0, std::move(backups), nullptr);
  auto taken = std::make_shared<const DiskLook>(std::move(look->Look));
  return std::make_shared<const ScannedDisk>(taken, std::move(look->Watch), look->Heard, std::move(backups),
                                             backupsAsLooked ? taken : nullptr);
}

// Reads the backup records that a scan on the window's thread left, and gives them to the rows of that scan, unless
// a later scan has taken their place.
void readLeftBackups(Runtime& runtime, std::shared_ptr<const DiskLook> scanned) {
  auto backups = std::make_shared<const NewestBackups>(runtime.Updater.NewestBackups());
  const auto state = runtime.State.Write();
  if (!state->Scanned || state->Scanned->Look != scanned) return;
  auto read = std::make_shared<ScannedDisk>(*state->Scanned);
  read->Backups = std::move(backups);
  state->Scanned = std::move(read);
  RebuildRows(runtime, *state);
  state->Bump();
}

// Tells whether the result was still current, and so has been applied and reported.
template <class Report>
bool apply(Runtime& runtime, const ScanTicket& ticket, Scan& scan, Report& report) {
  const auto state = runtime.State.Write();
  if (ticket != state->CurrentScan()) return false;
  if (!scan.Patches) {
    report(*state, scan.Patches.error());
    return true;
  }
  state->Installed = std::move(scan.Patches->Patches);
  if (scan.Backups) {
    state->Scanned = remember(std::move(scan.Look), std::make_shared<const NewestBackups>(*std::move(scan.Backups)));
  } else {
    // Until they are read, the rows keep the backups that they showed.
    auto shown = state->Scanned ? state->Scanned->Backups : nullptr;
    state->Scanned = remember(std::move(scan.Look), std::move(shown), false);
    runtime.Workers.Start([&runtime, scanned = state->Scanned->Look] { readLeftBackups(runtime, scanned); });
  }
  RebuildRows(runtime, *state);
  state->Bump();
  report(*state, Status{});
  return true;
}

// The watch that the rows' scan kept on the folder of that ticket, to go on with.
std::shared_ptr<files::FolderWatch> watchFor(const State& state, const ScanTicket& ticket) {
  return state.Scanned && ticket.Manager == state.Manager ? state.Scanned->Watch : nullptr;
}

// Called with the scan lock held, which also keeps the scans' lines in the log in their order. Unless the result is
// stale, `report` gets it once it has been applied.
template <class Report>
void scanAndApply(Runtime& runtime, const ScanTicket& ticket, std::string_view logName, Report report) {
  std::shared_ptr<files::FolderWatch> watch = watchFor(*runtime.State.Read(), ticket);
  Scan scanned = scan(runtime, *ticket.Manager, std::move(watch));
  const ScanLog log(scanned.Patches);
  // A line for each patch is too much writing to keep the interface waiting for, so it comes once the state is free.
  if (apply(runtime, ticket, scanned, report)) log.Write(*runtime.Log, logName, scanned.Patches);
}

// As a scan that the launcher starts by itself tells its outcome.
void reportScan(State& state, const Status& scanned) {
  if (!scanned) return state.Report(MessageKind::Error, "Patch scan failed: " + scanned.error().Text());
  if (state.Message != ScanningMessage) return;
  state.Report(MessageKind::Info, fmt::format("Found {} patch files.", state.Installed.size()));
}

void runQueuedScan(Runtime& runtime) {
  const std::lock_guard scanning(runtime.Scanning);
  const ScanTicket ticket = *std::exchange(runtime.State.Write()->QueuedScan, std::nullopt);
  scanAndApply(runtime, ticket, "patch scan", reportScan);
}

// Whether the rows, which `basis` was behind, show the disk as the look sees it. When they do, the look takes the place
// of their scan's.
bool showsAsItIs(State& state, const ScannedDisk* basis, Sighting& look) {
  if (!state.Scanned || state.Scanned.get() != basis || !state.Scanned->Shown) return false;
  if (*state.Scanned->Shown != look.Look) return false;
  state.Scanned = remember(std::move(look), state.Scanned->Backups);
  return true;
}

// A scan that is under way may have listed the folder before what the look saw, so its result goes. This one reports in
// its place, so that the message line does not wait for it. Neither does it log what it finds: a scan that the player
// asks for does that.
Result<bool> scanInstead(Runtime& runtime) {
  const auto [ticket, watch] = [&runtime] {
    const auto state = runtime.State.Write();
    ++state->ScanEpoch;
    return std::pair{state->CurrentScan(), watchFor(*state, state->CurrentScan())};
  }();
  Scan scanned = scan(runtime, *ticket.Manager, watch, Thread::Window);
  const bool backupsRead = scanned.Backups.has_value();
  Status outcome = Errorf("the patch folder changed during the scan");  // stays when the result came too late
  auto report = [&outcome](State& state, const Status& applied) {
    outcome = applied;
    reportScan(state, applied);
  };
  apply(runtime, ticket, scanned, report);
  TRY(std::move(outcome));
  return backupsRead;
}

// Tells whether the rows show the backups as they are now.
Result<bool> bringRowsUpToDate(Runtime& runtime, std::string_view moduleName) {
  const auto [current, basis] = [&runtime] {
    const auto state = runtime.State.Read();
    return std::pair{state->CurrentScan(), state->Scanned};
  }();
  if (!current.Manager) return ErrGameNotConfigured;
  std::optional<Sighting> look = basis ? lookAgain(runtime, *current.Manager, *basis, moduleName) : std::nullopt;
  if (!look) look = lookAt(runtime, *current.Manager, basis ? basis->Watch : nullptr);
  if (look && showsAsItIs(*runtime.State.Write(), basis.get(), *look)) return true;
  return TRY(scanInstead(runtime), "scan patch files");
}

// The look that the rows were shown from, after a rename that they have followed. A rename changes the time of the
// entry's change and the folder's times, so both are taken as they were right after it, and what changes later still
// shows.
std::shared_ptr<const DiskLook> shownAfter(const DiskLook& shown, const Renamed& renamed) {
  if (!shown.Patches.Entries) return nullptr;
  auto after = std::make_shared<DiskLook>(shown);
  Entries& entries = *after->Patches.Entries;
  // Unless the look listed the module under its old name alone, it cannot tell what the rows show.
  const auto from = std::ranges::lower_bound(entries, renamed.From, {}, &files::StampedEntry::Name);
  if (from == entries.end() || from->Name != renamed.From) return nullptr;
  entries.erase(from);
  const auto to = std::ranges::lower_bound(entries, renamed.To.Name, {}, &files::StampedEntry::Name);
  if (to != entries.end() && to->Name == renamed.To.Name) return nullptr;
  entries.insert(to, renamed.To);
  after->Patches.Folder = renamed.Folder;
  return after;
}

// What a change acts on: the module with its version, and for a rollback also the backup that it would take back.
auto standing(const PatchView& row, ActsOn change) {
  static const std::string none;
  return std::tie(row.Installed, row.Enabled, row.Version, row.RelPath,
                  change == ActsOn::Backup ? row.RollbackBackup : none);
}

}  // namespace

void RebuildRows(Runtime& /*runtime*/, State& state) {
  static const NewestBackups none;
  const NewestBackups& backups = state.Scanned && state.Scanned->Backups ? *state.Scanned->Backups : none;
  state.Rows = std::make_shared<const PatchList>(BuildRows(state.Context(), state.Installed, backups));
}

void ForgetInstalled(State& state) {
  ++state.ScanEpoch;
  state.Installed.clear();
  state.Scanned.reset();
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

std::optional<Renamed> LookAfterRename(const patches::Manager& manager, std::string_view from) {
  auto to = manager.LookAtEntry(patches::OppositePatchPath(from));
  auto folder = manager.LookAtFolder();
  if (!to || !folder) return std::nullopt;
  return Renamed{std::string(from), *std::move(to), *std::move(folder)};
}

void FollowRename(State& state, const std::optional<Renamed>& renamed) {
  if (!state.Scanned) return;
  auto followed = std::make_shared<ScannedDisk>(*state.Scanned);
  followed->Shown = renamed && followed->Shown ? shownAfter(*followed->Shown, *renamed) : nullptr;
  state.Scanned = std::move(followed);
}

Status CheckRowCurrent(Runtime& runtime, const PatchView& seen, ActsOn change) {
  const bool backupsShown = TRY(bringRowsUpToDate(runtime, seen.FileName));
  // Their records are read in the background, and the list then shows whether the backup still stands.
  if (change == ActsOn::Backup && !backupsShown) return ErrPatchListOutdated;
  const auto rows = runtime.State.Read()->Rows;
  const PatchView* now = FindRow(*rows, seen.ID);
  if (now ? standing(*now, change) != standing(seen, change) : seen.Installed) return ErrPatchListOutdated;
  return {};
}

void App::RefreshPatches() {
  const std::lock_guard operation(runtime_->Operation);
  RetryWaitingChanges(*runtime_);
  StartScan(*runtime_, *runtime_->State.Write());
}

}  // namespace velqor::app

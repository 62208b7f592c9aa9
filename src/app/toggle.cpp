// Enabling and disabling a patch, which renames its module.

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/game_process.h"
#include "app/scans.h"
#include "app/tasks.h"
#include "app/toggle_warnings.h"
#include "base/path/path.h"
#include "base/text/text.h"

namespace velqor::app {
namespace {

struct PatchFolder {
  game::Info Game;
  std::shared_ptr<patches::Manager> Manager;
  std::shared_ptr<const PatchList> Rows;
};

Result<PatchFolder> changeableFolder(const State& state) {
  if (!state.GameFound()) return ErrGameNotConfigured;
  if (state.Task.Mutating) return ErrWaitForTask;
  if (state.GameRunning) return patches::ErrPatchesLocked;
  TRY(state.CheckGameDirSettled());
  return PatchFolder{state.Game, state.Manager, state.Rows};
}

Confirmation confirmationOf(std::vector<std::string> warnings, bool enable) {
  return {.Title = "Patch dependency warning",
          .Message = "This change may break other patches or leave dependencies unsatisfied.",
          .Details = std::move(warnings),
          .ConfirmLabel = enable ? "Enable anyway" : "Disable anyway"};
}

Status renameModule(Runtime& runtime, patches::Manager& manager, const PatchView& row) {
  // A scan that is under way may see the module under either name, or under none.
  ++runtime.State.Write()->ScanEpoch;
  const Status renamed = manager.SetEnabledPath(row.Path, !row.Enabled, row.Enabled, row.ID);
  if (renamed) return {};

  runtime.Log->Error("toggle patch {}: {}", row.ID, renamed.error());
  const auto state = runtime.State.Write();
  state->Say(MessageKind::Error, "Cannot change patch state: " + renamed.error().Text());
  StartScan(runtime, *state);
  return renamed;
}

// Brings the rows up to date without waiting for a scan.
void recordRename(Runtime& runtime, State& state, const PatchView& row) {
  const auto module = std::ranges::find(state.Installed, row.ID, &patches::Patch::ID);
  if (module == state.Installed.end()) return;
  module->Enabled = !row.Enabled;
  module->Path = patches::OppositePatchPath(row.Path);
  module->FileName = path::Base(module->Path);
  module->PrimaryFile = path::ToSlash(path::Rel(state.Game.Dir, module->Path).value_or(row.RelPath));
  RebuildRows(runtime, state);
}

}  // namespace

Result<std::optional<Confirmation>> App::TogglePatch(std::string_view id, bool enable, bool force) {
  Runtime& runtime = *runtime_;
  const std::lock_guard operation(runtime.Operation);
  const PatchFolder folder = TRY(changeableFolder(*runtime.State.Read()));
  TRY(RequireGameStopped(runtime, folder.Game));

  const PatchView* row = FindRow(*folder.Rows, id);
  if (!row) return Errorf("{}: {}", patches::ErrPatchNotFound, manifest::CanonicalPatchID(id));
  if (!row->Installed) return ErrNotInstalled;
  if (row->Enabled == enable) return std::nullopt;
  if (!row->FileConflict.empty()) return Errorf("{}: {}", patches::ErrConflictingPatchFiles, row->FileConflict);
  const auto warnings = ToggleWarnings(*folder.Rows, *row, enable);
  if (!warnings.empty() && !force) return confirmationOf(warnings, enable);

  const updater::ClaimedChanges claimed = TRY(runtime.Updater.ClaimChanges(folder.Game.Dir));
  TRY(renameModule(runtime, *folder.Manager, *row));
  const std::string_view outcome = enable ? "enabled" : "disabled";
  for (const std::string& warning : warnings) runtime.Log->Warn("forced patch state change {}: {}", row->ID, warning);
  runtime.Log->Info("patch {} {}", row->ID, outcome);

  const auto state = runtime.State.Write();
  recordRename(runtime, *state, *row);
  state->Say(MessageKind::Success, fmt::format("{} {}.", row->Name, outcome));
  return std::nullopt;
}

}  // namespace velqor::app

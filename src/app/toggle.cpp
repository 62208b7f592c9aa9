// Enabling and disabling a patch, which renames its module.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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
  return PatchFolder{state.Game, state.Manager, state.Rows};
}

Confirmation confirmationOf(std::vector<std::string> warnings, bool enable) {
  return {.Title = "Patch dependency warning",
          .Message = "This change may break other patches or leave dependencies unsatisfied.",
          .Details = std::move(warnings),
          .ConfirmLabel = enable ? "Enable anyway" : "Disable anyway"};
}

Status renameModule(Runtime& runtime, patches::Manager& manager, const PatchView& row, const Recovered& told) {
  // A scan that is under way may see the module under either name, or under none.
  ++runtime.State.Write()->ScanEpoch;
  const Status renamed = manager.SetEnabledPath(row.Path, !row.Enabled, row.Enabled, row.ID);
  if (renamed) return {};

  runtime.Log->Error("toggle patch {}: {}", row.ID, renamed.error());
  const auto state = runtime.State.Write();
  told.Say(*state, MessageKind::Error, "Cannot change patch state: " + renamed.error().Text());
  StartScan(runtime, *state);
  return renamed;
}

// Brings the rows up to date without waiting for a scan.
void recordRename(Runtime& runtime, State& state, const PatchView& row, const std::optional<Renamed>& renamed) {
  FollowRename(state, renamed);
  const auto module = std::ranges::find(state.Installed, row.ID, &patches::Patch::ID);
  if (module == state.Installed.end()) return;
  module->Enabled = !row.Enabled;
  module->Path = patches::OppositePatchPath(row.Path);
  module->FileName = path::Base(module->Path);
  module->PrimaryFile = path::ToSlash(path::Rel(state.Game.Dir, module->Path).value_or(row.RelPath));
  RebuildRows(runtime, state);
}

// What a toggle comes to in the rows at hand: a question, a rename, or nothing to do.
struct Toggle {
  std::optional<Confirmation> Question;
  std::optional<PatchView> Row;       // the one to rename
  std::vector<std::string> Warnings;  // what the player chose to risk
};

Result<Toggle> toggleIn(const PatchList& rows, std::string_view id, bool enable, bool force) {
  const PatchView* row = FindRow(rows, id);
  if (!row) return Errorf("{}: {}", patches::ErrPatchNotFound, manifest::CanonicalPatchID(id));
  if (!row->Installed) return ErrNotInstalled;
  if (row->Enabled == enable) return Toggle{};
  if (!row->FileConflict.empty()) return Errorf("{}: {}", patches::ErrConflictingPatchFiles, row->FileConflict);
  auto warnings = ToggleWarnings(rows, *row, enable);
  if (!warnings.empty() && !force) return Toggle{.Question = confirmationOf(std::move(warnings), enable)};
  return Toggle{.Row = *row, .Warnings = std::move(warnings)};
}

// Another launcher may have changed the folder since the player saw it. Once the claim is held nobody can, so the
// toggle looks again: it is refused when the patch itself has changed, and asks again when its warnings have.
Result<Toggle> toggleNow(Runtime& runtime, const PatchView& seen, bool enable, bool force) {
  TRY(CheckRowCurrent(runtime, seen, ActsOn::Module));
  return toggleIn(*runtime.State.Read()->Rows, seen.ID, enable, force);
}

}  // namespace

Result<std::optional<Confirmation>> App::TogglePatch(std::string_view id, bool enable, bool force) {
  Runtime& runtime = *runtime_;
  const std::lock_guard operation(runtime.Operation);
  const std::string logName = "toggle " + manifest::CanonicalPatchID(id);
  const auto checked = NoteRefusal(*runtime.Log, logName, [&]() -> Result<std::pair<PatchFolder, Toggle>> {
    PatchFolder folder = TRY(changeableFolder(*runtime.State.Read()));
    TRY(RequireGameStopped(runtime, folder.Game));
    return std::pair{folder, TRY(toggleIn(*folder.Rows, id, enable, force))};
  }());
  if (!checked) return checked.error();
  const auto& [folder, seen] = *checked;
  if (!seen.Row) return seen.Question;

  const auto claimed = TRY(NoteRefusal(*runtime.Log, logName, ClaimForChange(runtime, folder.Game.Dir)));
  const Recovered& told = claimed.Told;
  const auto now = NoteRefusal(*runtime.Log, logName, toggleNow(runtime, *seen.Row, enable, force));
  if (!now || !now->Row) {
    told.Say(*runtime.State.Write(), MessageKind::Info, "");
    if (!now) return now.error();
    return now->Question;
  }

  const PatchView& row = *now->Row;
  TRY(renameModule(runtime, *folder.Manager, row, told));
  const auto renamed = LookAfterRename(*folder.Manager, row.FileName);
  const std::string_view outcome = enable ? "enabled" : "disabled";
  for (const std::string& warning : now->Warnings)
    runtime.Log->Warn("forced patch state change {}: {}", row.ID, warning);
  runtime.Log->Info("patch {} {}", row.ID, outcome);

  const auto state = runtime.State.Write();
  recordRename(runtime, *state, row, renamed);
  told.Say(*state, MessageKind::Success, fmt::format("{} {}.", row.Name, outcome));
  return std::nullopt;
}

}  // namespace velqor::app

#include "ui/screens/patches/actions.h"

namespace velqor::ui::screens {
namespace {

void setEnabled(core::Context& context, const std::string& id, bool enable, bool force) {
  const auto outcome = context.App.TogglePatch(id, enable, force);
  if (!context.Succeeded(outcome, "Cannot change patch state")) return;
  if (const std::optional<app::Confirmation>& question = *outcome) {
    context.Confirm({.Title = question->Title,
                     .Message = question->Message,
                     .Details = question->Details,
                     .ConfirmLabel = question->ConfirmLabel,
                     .OnConfirm = [&context, id, enable] { setEnabled(context, id, enable, true); }});
  }
  context.MarkDirty();
}

}  // namespace

void TogglePatch(core::Context& context, const app::PatchView& row) {
  if (!row.IsLoader) setEnabled(context, row.ID, !row.Enabled, false);
}

void InstallPatch(core::Context& context, const app::PatchView& row) {
  // The frame's snapshot would miss a task that was started a moment ago.
  const app::Snapshot now = context.App.Snapshot();
  if (row.Action == app::PatchAction::None || now.Task.Active || !now.Game.Found) return;
  if (row.IsLoader) {
    context.Succeeded(context.App.InstallLoader(), "Cannot update Velqor loader");
  } else {
    context.Succeeded(context.App.InstallPatch(row.ID), "Cannot install patch");
  }
  context.MarkDirty();
}

void RollBackPatch(core::Context& context, const app::PatchView& row) {
  context.Succeeded(context.App.RollbackPatch(row.ID), "Cannot roll back patch");
}

void ChangeLoaderDLL(core::Context& context, const std::string& dllName) {
  if (context.Succeeded(context.App.InstallLoaderAs(dllName), "Cannot change loader DLL")) context.MarkDirty();
}

}  // namespace velqor::ui::screens

#pragma once

#include <string>

#include "app/snapshot.h"
#include "ui/core/context.h"

// What the patches screen changes. A refusal is shown in an alert; how a started task ends, on the message line.
namespace velqor::ui::screens {

inline bool CanToggle(const app::Snapshot& snapshot) { return !snapshot.Game.Running && !snapshot.Task.Mutating; }

// A patch whose change waits to be put back is switched neither way until then.
inline bool HasSwitch(const app::PatchView& row) { return row.Installed && row.Status != app::PatchStatus::CutShort; }

inline bool CanInstall(const app::Snapshot& snapshot) {
  return snapshot.Game.Found && !snapshot.Game.Running && !snapshot.Task.Active;
}

// Asks first when the change would break a dependency. Does nothing for the loader.
void TogglePatch(core::Context& context, const app::PatchView& row);

// Starts the row's action, whichever it is.
void InstallPatch(core::Context& context, const app::PatchView& row);

void RollBackPatch(core::Context& context, const app::PatchView& row);

// Installs the catalog's loader under another name.
void ChangeLoaderDLL(core::Context& context, const std::string& dllName);

}  // namespace velqor::ui::screens

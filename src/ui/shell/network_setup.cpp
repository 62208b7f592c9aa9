/*
 * Asks up to two questions in a row and saves both answers with a single call. The sync function
 * starts the chain when no dialog is in the way, and each answer either opens the next question or
 * ends in answer().
 */
#include "ui/shell/network_setup.h"

namespace velqor::ui {
namespace {

// When the answer cannot be saved the setup stays pending, and so the questions come back after the alert.
void answer(core::Context& context, bool allowed, bool checkOnStartup) {
  context.Succeeded(context.App.CompleteNetworkSetup(allowed, checkOnStartup), "Settings could not be saved");
}

// Reached only after access was allowed, so both answers save that too. Escape counts as "Manual
// only".
void askAboutStartup(core::Context& context) {
  context.Confirm({
      .Title = "Check for updates at startup?",
      .Message = "Checking for updates does not install anything. You can also check manually from Patches.",
      .ConfirmLabel = "Check at startup",
      .CancelLabel = "Manual only",
      .OnConfirm = [&context] { answer(context, true, true); },
      .OnCancel = [&context] { answer(context, true, false); },
  });
}

// "Allow access" saves nothing yet; that waits for the second question. "Stay offline", or Escape,
// saves at once and turns the startup check off as well.
void askAboutAccess(core::Context& context) {
  context.Confirm({
      .Title = "Allow access to the online catalog?",
      .Message = "The launcher uses the online catalog to find patches and updates. "
                 "You can change this choice in Settings.",
      .ConfirmLabel = "Allow access",
      .CancelLabel = "Stay offline",
      .OnConfirm = [&context] { askAboutStartup(context); },
      .OnCancel = [&context] { answer(context, false, false); },
  });
}

}  // namespace

bool SyncNetworkSetup(ShellContext& context) {
  if (!context.Snapshot.Config.NetworkSetupPending || context.OpenDialog()) return false;
  askAboutAccess(context);
  return true;
}

}  // namespace velqor::ui

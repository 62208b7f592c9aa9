#pragma once

#include <memory>

#include "ui/shell/shell_context.h"
#include "ui/widgets/button.h"

namespace velqor::ui {

// Tells the user of a newer launcher: in a dialog, once for each release, and by a line and a button in the sidebar.
class LauncherOffer {
 public:
  explicit LauncherOffer(ShellContext& context);

  // Opens the dialog for a release not yet offered, and closes it when its offer is gone. Tells whether it did either.
  bool Sync();

  // Lets the dialog open by itself again, even for the same release.
  void Forget() { prompted_ = {}; }

  void Update(const engine::Input& input);
  void Draw(engine::Canvas canvas) const;

 private:
  bool stands() const;
  void review();
  void showDialog();

  ShellContext& context_;
  updater::LauncherRelease prompted_;  // what the dialog last offered
  std::weak_ptr<core::Dialog> dialog_;
  widgets::Button button_;
};

}  // namespace velqor::ui

/*
 * Compares the snapshot's launcher check with the settings and turns the result into a sidebar
 * line, a button and a dialog. Whether an offer holds is decided in one place, stands(), and the
 * dialog, the button and the line all follow it. Sync opens or closes the dialog and remembers the
 * release it prompted for, while Update and Draw handle the sidebar part. The dialog's answers go
 * to the App, and their effect comes back through a later snapshot.
 */
#include "ui/shell/launcher_offer.h"

#include "core/version/version.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/shell/message_dialog.h"
#include "ui/widgets/palette.h"

namespace velqor::ui {
namespace {

using app::UpdateCheckState;
using namespace widgets;

constexpr int UpdateButtonWidth = 240;
constexpr int StatusSize = 12;
constexpr int StatusRise = 24;  // from the button below it to the top of the status's last line

// The order of the tests matters: the version means something only after a check that is OK, and a
// skipped version must be named as such before the offer is looked at. The last return covers a
// newer release that is not on offer, because the network is off or its channel is not the
// configured one. An empty text means that nothing is drawn.
core::ColoredText statusLine(const core::Context& context, bool offerStands) {
  const app::LauncherUpdate& check = context.Snapshot.Launcher;
  const std::string& version = check.Release.Version;
  if (check.State == UpdateCheckState::Failed) return {context.T("Launcher check failed"), ColorDanger};
  if (check.State != UpdateCheckState::OK) return {};
  if (version.empty()) return {context.T("No newer compatible launcher")};
  if (version == context.Snapshot.Config.SkippedLauncherVersion) return {context.T("Launcher %s skipped", version)};
  if (offerStands) return {context.T("Launcher %s available", version), ColorAccent};
  return {};
}

// The callbacks hold their own copy of the release, so the answer applies to the version shown in
// the dialog even if the snapshot has changed by then.
core::Confirm offerOf(ShellContext& context, const updater::LauncherRelease& release) {
  const auto install = [&context, release] {
    context.Succeeded(context.App.InstallLauncherUpdate(release), "Cannot update launcher");
  };
  const auto skip = [&context, release] {
    context.Succeeded(context.App.SkipLauncherUpdate(release), "Cannot skip launcher version");
  };
  return {
      .Title = "Launcher update available",
      .Message =
          "Download the signed update and restart the launcher to replace its executable. "
          "Skip this version to stop seeing this offer.",
      .Details = {context.T("Installed version: %s", version::LauncherVersion()),
                  context.T("Available version: %s", release.Version)},
      .ConfirmLabel = "Update and restart",
      .CancelLabel = "Later",
      .ExtraLabel = "Skip this version",
      .OnConfirm = [&context, install] { context.ContinueAfterEdits(install); },
      .OnExtra = skip,
  };
}

}  // namespace

LauncherOffer::LauncherOffer(ShellContext& context)
    : context_(context), button_{.Style = ButtonSecondary, .OnClick = [this] { review(); }} {}

// Both flags are taken before Forget can clear prompted_. A running task hides the offer but does
// not end it.
bool LauncherOffer::Sync() {
  const app::Snapshot& frame = context_.Snapshot;
  const bool open = context_.OpenDialog() != nullptr;
  const bool mayShow = stands() && !frame.Task.Active;
  const bool offered = frame.Launcher.Release == prompted_;

  // Closes only the dialog opened here. Once that is gone lock() gives null, and testing `open`
  // first keeps two nulls from matching. After closing for a changed release, a later call opens
  // the new offer.
  if (open && context_.OpenDialog() == dialog_.lock() && !(mayShow && offered)) {
    context_.CloseDialog();
    return true;
  }
  // An offer that lapsed, for example because the network was switched off, prompts again when it
  // returns.
  if (!stands()) Forget();
  if (open || !mayShow || offered) return false;
  showDialog();
  return true;
}

bool LauncherOffer::stands() const {
  const config::Config& config = context_.Snapshot.Config;
  const app::LauncherUpdate& check = context_.Snapshot.Launcher;
  return config.NetworkEnabled && check.State == UpdateCheckState::OK && !check.Release.Version.empty() &&
         check.Release.Channel == config.UpdateChannel && check.Release.Version != config.SkippedLauncherVersion;
}

// The button serves two states. The error alert is not stored in dialog_, so Sync leaves it open.
void LauncherOffer::review() {
  const app::LauncherUpdate& check = context_.Snapshot.Launcher;
  if (check.State != UpdateCheckState::Failed) return showDialog();
  context_.Alert({.Title = "Launcher check failed", .Message = check.Error});
}

// prompted_ is set first because the offer is built from it.
void LauncherOffer::showDialog() {
  prompted_ = context_.Snapshot.Launcher.Release;
  context_.ShowDialog(NewConfirmation(context_, offerOf(context_, prompted_), UpdateButtonWidth));
  dialog_ = context_.OpenDialog();
}

void LauncherOffer::Update(const Input& input) {
  button_.Visible = stands() || context_.Snapshot.Launcher.State == UpdateCheckState::Failed;
  button_.Disabled = context_.Snapshot.Task.Active;
  button_.Text = context_.T(stands() ? "Review update" : "Error details");
  core::UpdateButton(context_, button_, context_.Layout().LauncherUpdate, input);
}

void LauncherOffer::Draw(engine::Canvas canvas) const {
  // Both states that show the button also give a text, so returning on an empty one hides no
  // button.
  const core::ColoredText status = statusLine(context_, stands());
  if (status.Text.empty()) return;
  const theme::Theme& theme = context_.Theme;
  button_.Draw(canvas, theme);

  const engine::Rect below = button_.Visible ? context_.Layout().LauncherUpdate : context_.Layout().Support;
  // The block grows upwards: with three wrapped lines, two are earlier ones, so the top is 24 plus
  // two line heights above the button.
  const int earlierLines = static_cast<int>(theme.Wrap(status.Text, below.Width(), StatusSize).size()) - 1;
  const int top = below.Top - StatusRise - earlierLines * theme.LineHeight(StatusSize);
  theme.DrawWrapped(canvas, status.Text, below.Left, top, below.Width(), StatusSize, status.Color);
}

}  // namespace velqor::ui

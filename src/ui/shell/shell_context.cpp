/*
 * Keeps the state that the window's parts share and carries out what they ask of it: switching
 * screens, opening dialogs and choosing files. Each frame starts with a fresh snapshot, and a
 * change to what is on show marks the context, so that another frame follows. Dialogs and screens
 * reach all this through the base class.
 */
#include "ui/shell/shell_context.h"

#include "platform/dialogs/choosers.h"
#include "ui/documents/documents.h"
#include "ui/screens/screens.h"
#include "ui/shell/message_dialog.h"
#include "ui/shell/translations.h"

namespace velqor::ui {
// The base is constructed before frame_, so it can be given a reference to it but must not read it
// yet.
ShellContext::ShellContext(app::App& app, const theme::Theme& theme)
    : Context(app, frame_, theme),
      screens_{screens::NewPatchesScreen(), screens::NewProfilesScreen(), screens::NewSettingsScreen()},
      active_(screens_.front().get()) {
  Resize(StartSize);
}

void ShellContext::Resize(engine::Size size) {
  if (size == Window().Extent()) return;
  Width = size.Width;
  Height = size.Height;
  layout_ = FrameLayout(size);
  Content = layout_.Content;
  MarkDirty();
}

// Content starts again from the full layout, or the banner would take its height once more in each
// frame: a bottom edge at 700 stays at 650 instead of going on to 600.
void ShellContext::BeginFrame() {
  frame_ = App.Snapshot();
  marked_ = false;
  Hand = false;
  Content = layout_.Content;
  if (frame_.HoldsChangesBack()) Content.Bottom -= BannerHeight;
}

// A screen without a form has nothing to ask about, so `next` runs at once.
void ShellContext::ContinueAfterEdits(std::function<void()> next) {
  core::EditableScreen* form = active_->Editable();
  if (form == nullptr) return next();
  core::ContinueAfterEdits(*this, *form, std::move(next));
}

void ShellContext::Navigate(std::string_view screenID) {
  const auto found = std::ranges::find(screens_, screenID, &core::Screen::ID);
  // An unknown ID and the screen already on show are both ignored.
  if (found == screens_.end() || found->get() == active_) return;
  // The switch happens in the continuation, so the old screen stays active until its edits are
  // settled.
  ContinueAfterEdits([this, screen = found->get()] {
    active_ = screen;
    MarkDirty();
  });
}

std::string ShellContext::Translate(std::string_view text) const { return ui::Translate(frame_.Config.Language, text); }

// There is one slot, so a new dialog replaces the open one without calling its callbacks.
void ShellContext::ShowDialog(std::shared_ptr<core::Dialog> dialog) {
  dialog_ = std::move(dialog);
  MarkDirty();
}

void ShellContext::Confirm(core::Confirm question) { ShowDialog(NewConfirmation(*this, std::move(question))); }
void ShellContext::Alert(core::Alert alert) { ShowDialog(NewAlert(*this, std::move(alert))); }

void ShellContext::ShowReadme(std::string markdown) { documents::ShowReadme(*this, std::move(markdown)); }
bool ShellContext::HasNotices() const { return documents::HasNotices(); }
void ShellContext::ShowNotices() { documents::ShowNotices(*this); }

void ShellContext::ShowINI(std::string patchID, std::vector<std::string> paths) {
  documents::ShowINI(*this, std::move(patchID), std::move(paths));
}

void ShellContext::PickFolder(std::string_view title, std::string_view current, const core::PathCallback& onChosen) {
  const auto folder = dialogs::ChooseFolder(title, current);
  // The path is read only after Succeeded has ruled out an error. An empty path means that nothing
  // was chosen, and is passed over in silence.
  if (Succeeded(folder, "Cannot choose folder") && !folder->empty() && onChosen) onChosen(*folder);
}

void ShellContext::PickFile(std::string_view title, std::string_view current, const core::PathCallback& onChosen) {
  const auto file = dialogs::ChooseFile(title, current);
  if (Succeeded(file, "Cannot choose file") && !file->empty() && onChosen) onChosen(*file);
}

}  // namespace velqor::ui

#pragma once

#include <array>
#include <memory>
#include <span>

#include "ui/core/dialog.h"
#include "ui/core/screen.h"
#include "ui/shell/frame_layout.h"

namespace velqor::ui {

// The window's one context. It holds what is on show: the frame's snapshot, the screens and the open dialog.
// The usual height of the banner, which a longer text in it may make greater.
inline constexpr int BannerHeight = 50;

class ShellContext final : public core::Context {
 public:
  ShellContext(app::App& app, const theme::Theme& theme);

  const FrameLayout& Layout() const { return layout_; }

  // Above the status bar while a change waits to be put back, or none can be made, and empty otherwise. It takes its
  // room from the content.
  engine::Rect Banner() const { return {Content.Left, Content.Bottom, Content.Right, layout_.Content.Bottom}; }
  // For a banner that needs more than its usual height: before the screen updates, so that the screen sees its room.
  void MakeRoomForBanner(int height) { Content.Bottom = layout_.Content.Bottom - height; }
  void Resize(engine::Size size);

  // Whether another frame is due, even without input.
  bool Outdated() const { return Marked() || frame_.Task.Active || App.Revision() != frame_.Revision; }
  bool Marked() const { return marked_; }

  // Takes a new snapshot, and forgets what the last frame asked for.
  void BeginFrame();

  std::span<const std::unique_ptr<core::Screen>> Screens() const { return screens_; }
  core::Screen& ActiveScreen() const { return *active_; }

  // Null when there is none. Hold the copy while the dialog runs, since it may close itself.
  std::shared_ptr<core::Dialog> OpenDialog() const { return dialog_; }

  // Runs `next` once the active screen has no unsaved edits left to ask about.
  void ContinueAfterEdits(std::function<void()> next);

  std::string Translate(std::string_view text) const override;
  void MarkDirty() override { marked_ = true; }
  void ShowDialog(std::shared_ptr<core::Dialog> dialog) override;
  void Confirm(core::Confirm question) override;
  void Alert(core::Alert alert) override;
  void ShowReadme(std::string markdown) override;
  bool HasNotices() const override;
  void ShowNotices() override;
  void ShowINI(std::string patchID, std::vector<std::string> paths) override;
  void Navigate(std::string_view screenID) override;
  void PickFolder(std::string_view title, std::string_view current, const core::PathCallback& onChosen) override;
  void PickFile(std::string_view title, std::string_view current, const core::PathCallback& onChosen) override;

 private:
  app::Snapshot frame_;
  FrameLayout layout_{StartSize};
  std::array<std::unique_ptr<core::Screen>, 3> screens_;
  core::Screen* active_;
  std::shared_ptr<core::Dialog> dialog_;
  bool marked_ = true;
};

}  // namespace velqor::ui

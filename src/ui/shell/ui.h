#pragma once

#include <optional>

#include "engine/frame_loop.h"
#include "ui/shell/header.h"
#include "ui/shell/launcher_offer.h"
#include "ui/shell/profile_picker.h"
#include "ui/shell/shell_context.h"
#include "ui/shell/sidebar.h"
#include "ui/shell/status_bar.h"
#include "ui/shell/waiting_banner.h"

namespace velqor::ui {

// The whole interface, as the frame loop runs it: it decides which part gets the input, and paints them all in order.
// A tick in which nothing happened takes no snapshot and paints nothing.
class UI final : public engine::Program {
 public:
  // Both must outlive it.
  UI(app::App& app, const theme::Theme& theme);

  engine::Size Layout(engine::Size outside) override;
  engine::Flow Update(const engine::Input& reported) override;
  bool Draw(engine::Canvas screen) override;
  engine::Cursor CursorShape() const override { return context_.Hand ? engine::Cursor::Hand : engine::Cursor::Default; }

  // An install that is under way gets to undo its changes.
  void Shutdown() override { context_.App.Close(); }

  ShellContext& Context() { return context_; }

 private:
  engine::Input withButtonEdges(engine::Input input);
  void updateFrame(engine::Input input);
  void updateScreenAndChrome(engine::Input input);
  bool updateChrome(const engine::Input& input);
  void openPicker();
  void closePicker();
  void answered(const engine::Input& input, std::string_view what, engine::Rect place);

  ShellContext context_;
  Sidebar sidebar_{context_};
  LauncherOffer offer_{context_};
  StatusBar statusBar_{context_};
  WaitingBanner banner_{context_};
  Header header_;
  std::optional<ProfilePicker> picker_;

  engine::Point lastPointer_;
  bool mouseDown_ = false;
  bool needsDrawing_ = false;
  bool closing_ = false;
};

}  // namespace velqor::ui

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "base/errors/result.h"
#include "engine/geometry.h"
#include "ui/core/fill.h"
#include "ui/core/messages.h"
#include "ui/theme/theme.h"
#include "ui/widgets/click_guard.h"

namespace velqor::ui::core {

class Dialog;

using PathCallback = std::function<void(const std::string& path)>;

// The frame at hand, and all that a screen or a dialog may ask of the shell.
//
// A window has one context, which outlives its screens and dialogs: a callback may capture it by reference, and then
// sees the frame in which it runs. What lies inside the snapshot lasts only for the frame, so capture copies of that.
class Context {
 public:
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  app::App& App;
  const app::Snapshot& Snapshot;
  const theme::Theme& Theme;
  engine::Rect Content;  // right of the sidebar, between the header and the status bar
  int Width = 0;
  int Height = 0;
  bool Hand = false;  // set it in an update while the pointer rests on something clickable

  // The window's one guard of double clicks: it has seen every press, and every control asks it before it acts.
  widgets::ClickGuard Clicks;

  engine::Rect Window() const { return {0, 0, Width, Height}; }

  // The text in the user's language. With values, its placeholders are filled: T("Launch %s", name).
  template <class... Values>
  std::string T(std::string_view text, const Values&... values) const {
    if constexpr (sizeof...(values) == 0) {
      return Translate(text);
    } else {
      return Fill(Translate(text), {fmt::to_string(values)...});
    }
  }
  virtual std::string Translate(std::string_view text) const = 0;

  // Every update is followed by a drawing anyway; this makes sure of another pair, even when nothing else happens.
  virtual void MarkDirty() = 0;

  // Replaces the open dialog, without running any callback of it.
  virtual void ShowDialog(std::shared_ptr<Dialog> dialog) = 0;
  void CloseDialog() { ShowDialog(nullptr); }

  virtual void Confirm(core::Confirm question) = 0;
  virtual void Alert(core::Alert alert) = 0;

  // Shows a failure in an alert with that title, and tells whether there was none.
  template <class Value>
  bool Succeeded(const Result<Value>& result, std::string_view title) {
    if (!result) Alert({.Title = std::string(title), .Message = std::string(result.error().Text())});
    return result.has_value();
  }

  // Sets the message line of the status bar.
  void Toast(std::string text, app::MessageKind kind) { App.Notify(std::move(text), kind); }
  // After an operation of the App that may leave a message that has to stay.
  void Acknowledge(std::string text, app::MessageKind kind) { App.Acknowledge(std::move(text), kind); }

  virtual void ShowReadme(std::string markdown) = 0;
  virtual bool HasNotices() const = 0;
  virtual void ShowNotices() = 0;
  virtual void ShowINI(std::string patchID, std::vector<std::string> paths) = 0;

  // Switches to another screen, after asking about unsaved edits.
  virtual void Navigate(std::string_view screenID) = 0;

  // The system's dialogs, which return once they are closed. The callback runs only when something was chosen.
  virtual void PickFolder(std::string_view title, std::string_view current, const PathCallback& onChosen) = 0;
  virtual void PickFile(std::string_view title, std::string_view current, const PathCallback& onChosen) = 0;

 protected:
  Context(app::App& app, const app::Snapshot& frame, const theme::Theme& theme)
      : App(app), Snapshot(frame), Theme(theme) {}
  ~Context() = default;
};

}  // namespace velqor::ui::core

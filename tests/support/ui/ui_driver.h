#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image.h"
#include "ui/shell/ui.h"

namespace velqor::support {

struct DrawnText {
  std::string Text;
  engine::Rect Rect;  // the part that is not clipped away
};

// Works the real interface without a window, as a user would: every action is followed by a tick and a drawing, and
// what the interface shows is known by the lines of text that it drew. Windows only; failures throw.
//
//   UIDriver ui(fixture.Open());
//   ui.Click("Settings");
//   EXPECT_TRUE(ui.Shows("Save settings"));
class UIDriver {
 public:
  explicit UIDriver(app::App& app, engine::Size size = ui::StartSize);

  ui::ShellContext& Context() { return ui_.Context(); }

  // One update and one drawing; without input, the pointer and its button stay as they are. Tells whether it painted.
  bool Tick();
  bool Tick(const engine::Input& input);

  void MoveTo(engine::Point point);
  void Click(engine::Point point);
  void Click(std::string_view text) { Click(Find(text).Center()); }
  // The second click of a double click, well within the user's time for one.
  void ClickAgain(engine::Point point);
  void Drag(engine::Point from, engine::Point to);
  void Wheel(engine::Point point, double notches);  // positive scrolls up
  void Press(engine::Key key);
  void Type(std::string_view text);
  void Resize(engine::Size size);
  void RequestClose();

  // These tick until the application's background work has brought something about.
  void Await(const std::function<bool()>& ready, std::source_location where = std::source_location::current());
  void Await(std::string_view text, std::source_location where = std::source_location::current());
  void AwaitTask(std::source_location where = std::source_location::current());

  // The lines of the last picture in the order of their drawing, also those behind a dialog.
  const std::vector<DrawnText>& Texts() const { return texts_; }
  bool Shows(std::string_view line) const;
  bool ShowsPart(std::string_view part) const;

  // Of several equal lines the last, which is the topmost.
  engine::Rect Find(std::string_view line) const;

  bool HasDialog() { return Context().OpenDialog() != nullptr; }
  std::string_view ScreenID() { return Context().ActiveScreen().ID(); }
  bool ShowsHand() const { return ui_.CursorShape() == engine::Cursor::Hand; }
  bool Stopped() const { return stopped_; }

  const engine::Image& Picture() const { return picture_; }

  // As <name>.png in the build folder's "pictures".
  void Save(std::string_view name) const;

 private:
  engine::Input resting() const;
  void setButton(bool down, bool secondClick = false);
  window::InputTime pressTime(bool secondClick);
  std::string shownTexts() const;

  std::unique_ptr<ui::theme::Theme> theme_;
  ui::UI ui_;
  engine::Image picture_;
  std::vector<DrawnText> texts_;
  engine::Point pointer_{-1, -1};
  bool buttonDown_ = false;
  window::InputTime lastPress_{};
  bool stopped_ = false;
};

}  // namespace velqor::support

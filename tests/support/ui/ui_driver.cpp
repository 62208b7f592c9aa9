/*
 * Feeds made-up input to the interface and keeps what it paints. Actions build an Input, mostly
 * from the remembered pointer and button, and Tick updates the interface with it and draws into
 * picture_. During that drawing RecordingCanvas takes the calls of Canvas::DrawText and notes the
 * visible lines in a list that Tick lends it through a global pointer. The queries and the waiting
 * methods work on the lines of the last painted picture.
 */
#include "support/ui/ui_driver.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "base/text/utf8.h"
#include "engine/face.h"
#include "platform/window/window.h"
#include "support/images/images.h"
#include "support/linker_name.h"

namespace velqor::support {
namespace {

using engine::Input;
using engine::Point;
using engine::Rect;

constexpr auto Patience = std::chrono::seconds(30);
constexpr auto PollInterval = std::chrono::milliseconds(2);

// Points at Tick's list while the interface draws and is null otherwise, so that text drawn
// elsewhere goes unrecorded.
std::vector<DrawnText>* recording = nullptr;

}  // namespace

// The linker sends every call of Canvas::DrawText here. Being a member gives it that function's calling convention.
struct RecordingCanvas : engine::Canvas {
  void Record(const engine::Face& face, std::string_view text, Point pen, engine::Color color) const
      asm(LINKER_NAME("__wrap_" DRAW_TEXT));
  // The linker's wrapping leaves the original function under this __real_ name, so a call of Draw
  // does not end in Record again.
  void Draw(const engine::Face& face, std::string_view text, Point pen, engine::Color color) const
      asm(LINKER_NAME("__real_" DRAW_TEXT));
};

void RecordingCanvas::Record(const engine::Face& face, std::string_view text, Point pen, engine::Color color) const {
  Draw(face, text, pen, color);
  if (recording == nullptr) return;
  // The pen stands on the baseline. With an ascent of 11.2, a descent of 3.5 and the pen at Y 50,
  // the line spans 38 to 54.
  const Rect whole{pen.X, pen.Y - engine::Ceil(face.Metrics().Ascent), pen.X + engine::Ceil(face.Width(text)),
                   pen.Y + engine::Ceil(face.Metrics().Descent)};
  // Text wholly outside the canvas's bounds is left out, so Shows and Find don't know it.
  if (const Rect part = whole.Intersect(Bounds()); !part.Empty()) recording->push_back({std::string(text), part});
}

// theme_ is declared before ui_, which is given it, and so is made first and destroyed last.
UIDriver::UIDriver(app::App& app, engine::Size size) : theme_(ui::theme::Load().value()), ui_(app, *theme_) {
  Resize(size);
}

Input UIDriver::resting() const { return {.MouseX = pointer_.X, .MouseY = pointer_.Y, .MouseDown = buttonDown_}; }

bool UIDriver::Tick() { return Tick(resting()); }

bool UIDriver::Tick(const Input& input) {
  pointer_ = input.Pointer();
  buttonDown_ = input.MouseDown;
  // Once the interface has answered Stop, the short circuit keeps it from being updated again, and
  // the return below from being drawn.
  stopped_ = stopped_ || ui_.Update(input) == engine::Flow::Stop;
  if (stopped_) return false;

  std::vector<DrawnText> texts;
  recording = &texts;
  const bool painted = ui_.Draw(picture_);
  recording = nullptr;
  // Without a new painting the earlier lines are kept, as they still belong to the picture.
  if (painted) texts_ = std::move(texts);
  return painted;
}

void UIDriver::MoveTo(Point point) {
  pointer_ = point;
  Tick();
}

void UIDriver::setButton(bool down, bool secondClick) {
  Input input = resting();
  // Tick remembers MouseDown, so the button stays down in later ticks until it is released; Drag
  // relies on that for its move. MouseJustDown and MouseJustUp hold for this tick alone.
  input.MouseDown = input.MouseJustDown = down;
  input.MouseJustUp = !down;
  if (down) input.PressTime = pressTime(secondClick);
  Tick(input);
}

// As Windows times its messages, but by a clock of the driver's own, so that no click of a test makes a double click
// with the one before by chance.
window::InputTime UIDriver::pressTime(bool secondClick) {
  using std::chrono::milliseconds;
  // With a double click time of 500 ms, the first press comes at 501, a second click at 502 and
  // the next separate click at 1003.
  const milliseconds since = secondClick ? milliseconds(1) : window::DoubleClickTime() + milliseconds(1);
  lastPress_ += std::chrono::duration_cast<window::InputTime>(since);
  return lastPress_;
}

void UIDriver::Click(Point point) {
  pointer_ = point;
  setButton(true);
  setButton(false);
}

void UIDriver::ClickAgain(Point point) {
  pointer_ = point;
  setButton(true, true);
  setButton(false);
}

void UIDriver::Drag(Point from, Point to) {
  pointer_ = from;
  setButton(true);
  MoveTo(to);
  setButton(false);
}

void UIDriver::Wheel(Point point, double notches) { Tick({.MouseX = point.X, .MouseY = point.Y, .WheelY = notches}); }

void UIDriver::Press(engine::Key key) {
  Input input = resting();
  input.Keys = {key};
  Tick(input);
}

void UIDriver::Type(std::string_view text) {
  Input input = resting();
  input.Chars = text::ToUTF32(text);
  Tick(input);
}

void UIDriver::RequestClose() {
  Input input = resting();
  input.CloseRequested = true;
  Tick(input);
}

void UIDriver::Resize(engine::Size size) {
  const engine::Size logical = ui_.Layout(size);
  // The picture must have the logical size before the tick draws into it.
  if (logical != picture_.Extent()) picture_ = engine::Image(logical);
  Tick();
}

void UIDriver::Await(const std::function<bool()>& ready, std::source_location where) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  // The condition is asked after each tick and before the clock is looked at, so one that holds at
  // last is never reported as late.
  for (Tick(); !ready(); Tick()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error(fmt::format("{}:{}: waited in vain; {}", where.file_name(), where.line(), shownTexts()));
    }
    std::this_thread::sleep_for(PollInterval);
  }
}

void UIDriver::Await(std::string_view text, std::source_location where) {
  Await([&] { return Shows(text); }, where);
}

void UIDriver::AwaitTask(std::source_location where) {
  Await([&] { return !Context().Snapshot.Task.Active; }, where);
}

bool UIDriver::Shows(std::string_view line) const {
  return std::ranges::find(texts_, line, &DrawnText::Text) != texts_.end();
}

bool UIDriver::ShowsPart(std::string_view part) const {
  return std::ranges::any_of(texts_, [&](const DrawnText& drawn) { return drawn.Text.contains(part); });
}

Rect UIDriver::Find(std::string_view line) const {
  // Later drawing covers earlier drawing, hence the search from the back.
  const auto found = std::ranges::find(texts_.rbegin(), texts_.rend(), line, &DrawnText::Text);
  if (found == texts_.rend()) throw std::runtime_error(fmt::format("no line \"{}\"; {}", line, shownTexts()));
  return found->Rect;
}

std::string UIDriver::shownTexts() const {
  std::string list = "the interface shows:";
  for (const DrawnText& drawn : texts_) list += fmt::format(" [{}]", drawn.Text);
  return list;
}

void UIDriver::Save(std::string_view name) const { SavePNG(picture_, name); }

}  // namespace velqor::support

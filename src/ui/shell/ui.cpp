#include "ui/shell/ui.h"

#include <utility>

#include "toolkit/widgora/text.h"
#include "ui/core/controls.h"
#include "ui/shell/network_setup.h"
#include "ui/widgets/palette.h"

namespace velqor::ui {
namespace {

using engine::Flow;
using engine::Input;

constexpr int WidgetFontSize = 16;

// The pointer and the button as they are, without anything that has just happened.
Input atRest(const Input& input) {
  return {.MouseX = input.MouseX, .MouseY = input.MouseY, .MouseDown = input.MouseDown};
}

}  // namespace

UI::UI(app::App& app, const theme::Theme& theme)
    : context_(app, theme),
      header_(context_, {.OnSwitchProfile = [this] { openPicker(); }, .OnCheckStarted = [this] { offer_.Forget(); }}) {
  widgora::SetFont(theme.Face(WidgetFontSize));
}

engine::Size UI::Layout(engine::Size outside) {
  context_.Resize({std::max(outside.Width, SmallestSize.Width), std::max(outside.Height, SmallestSize.Height)});
  return context_.Window().Extent();
}

Flow UI::Update(const Input& reported) {
  if (reported.CloseRequested) context_.ContinueAfterEdits([this] { closing_ = true; });
  if (closing_) return Flow::Stop;

  const Input input = withButtonEdges(reported);
  context_.Clicks.Press(input);  // wherever it lands, and also when nothing there takes it
  const bool moved = std::exchange(lastPointer_, input.Pointer()) != input.Pointer();
  if (!moved && !input.Any() && !context_.Outdated()) return Flow::Continue;

  updateFrame(input);

  // What the input has opened or changed gets its first update now, so that no picture shows it half laid out.
  if (context_.Marked() && !closing_) updateFrame(atRest(input));
  needsDrawing_ = true;
  return closing_ || context_.Snapshot.RestartPending ? Flow::Stop : Flow::Continue;
}

// A change of the button counts as a press or a release, also where none was reported.
Input UI::withButtonEdges(Input input) {
  const bool wasDown = std::exchange(mouseDown_, input.MouseDown);
  input.MouseJustDown |= input.MouseDown && !wasDown;
  input.MouseJustUp |= !input.MouseDown && wasDown;
  return input;
}

void UI::updateFrame(Input input) {
  context_.BeginFrame();
  if (context_.Snapshot.RestartPending) return;

  // A dialog that comes or goes by itself must not get a click that was meant for something else.
  if (SyncNetworkSetup(context_) || offer_.Sync()) input = core::NoInput();

  const auto dialog = context_.OpenDialog();
  if (!dialog && !picker_) return updateScreenAndChrome(std::move(input));

  context_.ActiveScreen().CancelScrollbarDrag();
  updateScreenAndChrome(core::NoInput());
  context_.Hand = false;  // a focused filter field asks for it wherever the pointer is
  if (dialog) {
    picker_.reset();
    dialog->Update(context_, input);
    if (context_.OpenDialog() != dialog) answered(input, "dialog", dialog->Place(context_));
  } else if (!header_.CanSwitchProfile() || !picker_->Update(input)) {
    answered(input, "profile picker", picker_->Place());
    closePicker();
  }
}

// A key that closed what stood there counts as a press on it, so that a click that follows at once does nothing that
// it bared. A click that closed it was named by its own control.
void UI::answered(const Input& input, std::string_view what, engine::Rect place) {
  if (!input.Keys.empty()) context_.Clicks.Answered(input, what, place);
}

void UI::updateScreenAndChrome(Input input) {
  core::Screen& screen = context_.ActiveScreen();
  const bool dragging = screen.DraggingScrollbar();
  const bool navigated = updateChrome(dragging ? core::NoInput() : input);
  if (navigated || picker_ || context_.OpenDialog()) input = core::NoInput();

  context_.ActiveScreen().Update(context_, input);
  if (dragging && !screen.DraggingScrollbar()) context_.MarkDirty();
}

// Tells whether the navigation took a click.
bool UI::updateChrome(const Input& input) {
  statusBar_.Update(input);
  banner_.Update(input);
  const bool navigated = sidebar_.Update(input);
  header_.Update(input);
  offer_.Update(input);
  return navigated;
}

void UI::openPicker() {
  picker_.emplace(context_);
  context_.MarkDirty();
}

void UI::closePicker() {
  picker_.reset();
  context_.MarkDirty();
}

bool UI::Draw(engine::Canvas screen) {
  if (!std::exchange(needsDrawing_, false)) return false;
  sidebar_.Draw(screen);
  offer_.Draw(screen);
  header_.Draw(screen, picker_.has_value());
  screen.FillRect(context_.Content, widgets::ColorInk);
  context_.ActiveScreen().Draw(screen, context_);
  statusBar_.Draw(screen);
  banner_.Draw(screen);
  if (const auto dialog = context_.OpenDialog()) {
    dialog->Draw(screen, context_);
  } else if (picker_) {
    picker_->Draw(screen);
  }
  return true;
}

}  // namespace velqor::ui

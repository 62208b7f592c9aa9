/*
 * Builds one kind of modal panel, with wrapped text over up to three buttons, and fills it in for
 * alerts and for questions. The two factories turn a description into buttons whose callbacks
 * close the dialog before they act. The dialog wraps its text once, when it is made, but computes
 * its layout anew for updating, placing and drawing, so the three agree and follow the window's
 * height. Text that does not fit is cut so that the buttons stay within reach.
 */
#include "ui/shell/message_dialog.h"

#include "platform/dialogs/clipboard.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int PanelWidth = 640;
constexpr int Padding = 24;
constexpr int WindowMargin = 40;  // above and below the tallest panel

constexpr int MessageSize = 14;
constexpr int DetailSize = 13;
constexpr int TitleHeight = 26;
constexpr int MessageGap = 8;   // under the title
constexpr int DetailsGap = 12;  // under the message
constexpr int BulletX = 30;
constexpr int DetailX = 42;
// Details start 42 from the panel's left edge and are 640 - 68 = 572 wide, which leaves 26 free on
// the right.
constexpr int DetailWidth = PanelWidth - 68;

// The panel's height without its lines of text, and what having details adds to that.
constexpr int BareHeight = 126;
// More than the DetailsGap of 12 by which drawLines moves down, so 4 of it ends up below the text.
constexpr int DetailsRoom = 16;

constexpr int ButtonHeight = 36;
constexpr int ButtonGap = 10;
constexpr int UnderButtons = 22;
constexpr int CancelWidth = 110;
constexpr int CopyWidth = 100;
constexpr int ExtraWidth = 210;

// Cancel and Extra are hidden unless a factory sets them. OnEscape must be set, since Update calls
// it without testing it.
struct Buttons {
  Button Confirm;
  Button Cancel{.Visible = false};
  Button Extra{.Visible = false};
  int ConfirmWidth = UsualConfirmWidth;
  std::function<void()> OnEscape;
};

// One line after wrapping, so a long message or detail becomes several of these.
struct Line {
  std::string Text;
  bool Detail = false;

  int Size() const { return Detail ? DetailSize : MessageSize; }
};

struct Layout {
  Rect Panel, Title, Confirm, Cancel, Extra;
  size_t LinesShown = 0;
};

class MessageDialog final : public core::Dialog {
 public:
  MessageDialog(const core::Context& context, std::string_view title, std::string_view message,
                const std::vector<std::string>& details, Buttons buttons)
      : title_(context.T(title)), buttons_(std::move(buttons)) {
    // The title and the message are translated here, but details are taken as they are, so the
    // caller has to translate them.
    addLines(context.Theme.Wrap(context.T(message), PanelWidth - 2 * Padding, MessageSize), false);
    for (const std::string& detail : details) addLines(context.Theme.Wrap(detail, DetailWidth, DetailSize), true);
  }

  // OnEscape or a button's callback can close this dialog while the function still runs, so the
  // caller must hold its own shared pointer to it during the call.
  void Update(core::Context& context, const Input& input) override {
    // Returns at once, so that no button also acts on the input that closed the dialog.
    if (input.JustPressed(Key::Escape)) return buttons_.OnEscape();
    const Layout layout = layOut(context);
    const auto update = [&](Button& button, Rect rect) {
      // The title is joined to the label so that equal labels, such as "Cancel" in two different
      // dialogs, give different names.
      core::UpdateButton(context, button, rect, input, title_ + "|" + button.Text);
    };
    update(buttons_.Confirm, layout.Confirm);
    update(buttons_.Cancel, layout.Cancel);
    update(buttons_.Extra, layout.Extra);
  }

  Rect Place(const core::Context& context) const override { return layOut(context).Panel; }

  void Draw(engine::Canvas canvas, const core::Context& context) override {
    const Layout layout = layOut(context);
    core::DrawDialogFrame(canvas, layout.Panel);
    core::DrawDialogTitle(canvas, context.Theme, title_, layout.Title);
    drawLines(canvas, context.Theme, layout);
    core::Painter{canvas, context.Theme}.Widgets(buttons_.Confirm, buttons_.Cancel, buttons_.Extra);
  }

 private:
  void addLines(std::vector<std::string> texts, bool detail) {
    for (std::string& text : texts) lines_.push_back({std::move(text), detail});
  }

  // Asked by both layOut and drawLines, so the extra room is counted at the same line where the
  // gap is drawn.
  bool startsDetails(size_t index) const { return lines_[index].Detail && (index == 0 || !lines_[index - 1].Detail); }

  // Lines that would push the buttons out of the window are left out.
  Layout layOut(const core::Context& context) const {
    Layout layout;
    int height = BareHeight + context.Theme.LineHeight(core::TitleStyle.Size, core::TitleStyle.Weight);
    // `i` refers to LinesShown itself, so leaving the loop early also records how many lines fit.
    // In a window 400 high the panel may take 320: with a title line of 20 and message lines of
    // 18, nine lines reach 126 + 20 + 162 = 308, and a tenth would make 326.
    for (size_t& i = layout.LinesShown; i < lines_.size(); ++i) {
      const int taller = height + context.Theme.LineHeight(lines_[i].Size()) + (startsDetails(i) ? DetailsRoom : 0);
      if (taller > context.Height - 2 * WindowMargin) break;
      height = taller;
    }
    layout.Panel = context.Window().Centered({PanelWidth, height});
    const Rect inner = layout.Panel.Inset(Padding);
    layout.Title = Rect::At(inner.TopLeft(), {inner.Width(), TitleHeight});
    placeButtons(layout);
    return layout;
  }

  // Places the row from the right edge inwards, so it needs Panel and Title to be set. With a
  // Cancel button and a confirm width of 240, measured from the panel's left edge, Cancel spans
  // 506 to 616, Confirm 256 to 496 and Extra 24 to 234. A much wider Confirm would run into Extra.
  void placeButtons(Layout& layout) const {
    const int top = layout.Panel.Bottom - UnderButtons - ButtonHeight;
    const auto endingAt = [top](int right, int width) { return Rect::At(right - width, top, width, ButtonHeight); };
    const bool hasCancel = buttons_.Cancel.Visible;
    layout.Cancel = endingAt(layout.Title.Right, CancelWidth);
    // Without Cancel, Confirm takes its place at the right edge.
    layout.Confirm = endingAt(hasCancel ? layout.Cancel.Left - ButtonGap : layout.Title.Right, buttons_.ConfirmWidth);
    // Only an alert lacks Cancel, and its Extra is the short "Copy".
    layout.Extra = Rect::At(layout.Title.Left, top, hasCancel ? ExtraWidth : CopyWidth, ButtonHeight);
  }

  void drawLines(engine::Canvas canvas, const theme::Theme& theme, const Layout& layout) const {
    int y = layout.Title.Bottom + MessageGap;
    for (size_t i = 0; i < layout.LinesShown; ++i) {
      const Line& line = lines_[i];
      // The last line that fits gives way to dots when more follow: with nine of twelve shown, the
      // ninth becomes "...".
      const bool cutShort = i + 1 == layout.LinesShown && i + 1 < lines_.size();
      const std::string_view text = cutShort ? std::string_view("...") : line.Text;
      if (startsDetails(i)) y += DetailsGap;
      if (line.Detail) {
        Dot(canvas, engine::Point{layout.Panel.Left + BulletX, y + 8}, ColorWarning);
        theme.Draw(canvas, text, layout.Panel.Left + DetailX, y, DetailSize, ColorText);
      } else {
        theme.Draw(canvas, text, layout.Title.Left, y, MessageSize, ColorTextSecondary);
      }
      y += theme.LineHeight(line.Size());
    }
  }

  std::string title_;
  std::vector<Line> lines_;
  Buttons buttons_;
};

// Closing comes first because `next` may open another dialog, as the network questions do, and
// closing afterwards would take that one away. An empty `next` just closes.
std::function<void()> closeThen(core::Context& context, std::function<void()> next) {
  return [&context, next = std::move(next)] {
    context.CloseDialog();
    if (next) next();
  };
}

// Copies the message and the details, each on its own line, but not the title. On success the
// alert stays open.
void copyAlert(core::Context& context, const core::Alert& alert) {
  std::string text = context.T(alert.Message);
  for (const std::string& detail : alert.Details) text.append("\n").append(detail);
  const Status copied = dialogs::CopyTextToClipboard(text);
  if (copied) {
    return context.Toast(alert.IsError ? "Error copied to clipboard." : "Copied to clipboard.",
                         app::MessageKind::Success);
  }
  // This alert replaces the one being copied, so it takes over OnClose, which would otherwise not
  // run.
  context.Alert({.Title = "Copy failed", .Message = copied.error().Text(), .OnClose = alert.OnClose});
}

}  // namespace

// OK and Escape do the same. Cancel is not named here and so keeps its hidden default, which also
// gives the layout its alert form.
std::shared_ptr<core::Dialog> NewAlert(core::Context& context, core::Alert alert) {
  const auto close = closeThen(context, alert.OnClose);
  const auto copy = [&context, alert] { copyAlert(context, alert); };
  Buttons buttons{.Confirm{.Text = context.T("OK"), .Style = ButtonPrimary, .OnClick = close},
                  .Extra{.Text = context.T("Copy"), .Style = ButtonSecondary, .OnClick = copy},
                  .OnEscape = close};
  return std::make_shared<MessageDialog>(context, alert.Title, alert.Message, alert.Details, std::move(buttons));
}

std::shared_ptr<core::Dialog> NewConfirmation(core::Context& context, core::Confirm question, int confirmWidth) {
  // An empty label falls back to the usual one. Extra has no usual label, so it is hidden when the
  // question names none, whereas Confirm and Cancel are shown in either case.
  const auto answer = [&](std::string_view label, std::string_view usual, ButtonStyle style, const auto& callback) {
    if (label.empty()) label = usual;
    return Button{
        .Text = context.T(label), .Style = style, .OnClick = closeThen(context, callback), .Visible = !label.empty()};
  };
  Buttons buttons{.Confirm = answer(question.ConfirmLabel, "Confirm", ButtonPrimary, question.OnConfirm),
                  .Cancel = answer(question.CancelLabel, "Cancel", ButtonSecondary, question.OnCancel),
                  .Extra = answer(question.ExtraLabel, "", ButtonDanger, question.OnExtra),
                  .ConfirmWidth = confirmWidth,
                  .OnEscape = closeThen(context, question.OnCancel)};
  return std::make_shared<MessageDialog>(context, question.Title, question.Message, question.Details,
                                         std::move(buttons));
}

}  // namespace velqor::ui

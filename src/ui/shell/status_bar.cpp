#include "ui/shell/status_bar.h"

#include "base/calendar/calendar.h"
#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/shell/translations.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using app::MessageKind;
using app::UpdateCheckState;
using core::ColoredText;
using engine::Rect;
using namespace widgets;

constexpr int LeftMargin = 20;
constexpr int RightMargin = 18;
constexpr int Gap = 12;
constexpr int StatusGap = 16;
constexpr int StatusSize = 12;
constexpr int MessageSize = 13;
constexpr int MessageIndent = 14;  // leaves room for the dot
constexpr int DetailsButtonWidth = 34;
constexpr int DetailsButtonMargin = 5;
constexpr engine::Size ProgressSize{210, 8};

std::string catalogSummary(const core::Context& context) {
  const app::Snapshot& frame = context.Snapshot;
  const std::string count = context.T("Catalog: %d packages", frame.CatalogCount);
  if (frame.CatalogFetched.IsZero()) return count;
  const std::chrono::seconds age(calendar::Now().UnixSeconds - frame.CatalogFetched.UnixSeconds);
  return count + " · " + HumanAge(context, age);
}

ColoredText catalogStatus(const core::Context& context) {
  if (context.Snapshot.Config.ManifestURL.empty()) return {context.T("No update catalog configured")};
  switch (context.Snapshot.CheckState) {
    case UpdateCheckState::Cached:
    case UpdateCheckState::OK: return {catalogSummary(context)};
    case UpdateCheckState::Failed: return {context.T("Patch catalog check failed"), ColorDanger};
    case UpdateCheckState::Checking: return {context.T("Checking catalog...")};
    default: return {context.T("Catalog not checked")};
  }
}

engine::Color messageColor(const app::Snapshot& frame) {
  switch (frame.MessageKind) {
    case MessageKind::Error: return ColorDanger;
    case MessageKind::Success: return ColorSuccess;
    default: return ColorText;
  }
}

std::string collapsed(std::string_view text) { return text::Join(text::Fields(text), " "); }

// Each line of the message translated alone, with its white space collapsed, as the line shows it.
std::vector<TranslatedLine> messageParts(std::string_view language, std::string_view message) {
  std::vector<TranslatedLine> parts;
  for (const std::string_view line : text::Split(message, '\n')) {
    if (text::IsBlank(line)) continue;
    TranslatedLine part = TranslateLine(language, line);
    part.Format = collapsed(part.Format);
    std::ranges::for_each(part.Values, [](std::string& value) { value = collapsed(value); });
    parts.push_back(std::move(part));
  }
  return parts;
}

std::string_view detailsTitle(const app::Snapshot& frame) {
  return frame.MessageKind == MessageKind::Error ? "Error details" : "Details";
}

}  // namespace

std::string HumanAge(const core::Context& context, std::chrono::seconds age) {
  using namespace std::chrono_literals;
  if (age < 1min) return context.T("just now");
  if (age < 1h) return context.T("%dm ago", age / 1min);
  if (age < 24h) return context.T("%dh ago", age / 1h);
  return context.T("%dd ago", age / 24h);
}

StatusBar::StatusBar(ShellContext& context)
    : context_(context), cancel_{.Style = ButtonQuiet, .OnClick = [&context] { context.App.CancelTask(); }} {}

StatusBar::Layout StatusBar::layOut() {
  const app::Snapshot& frame = context_.Snapshot;
  if (frame.Task.Active) return {};
  const Rect footer = context_.Layout().Footer;
  const Rect room{footer.Left + LeftMargin, footer.Top, footer.Right - RightMargin, footer.Bottom};
  const ColoredText status = catalogStatus(context_);

  Layout layout{.Message = room, .Status = room, .StatusColor = status.Color};
  layout.StatusText = context_.Theme.Truncate(status.Text, room.Width() / 3, StatusSize);
  layout.Status.Left = room.Right - context_.Theme.Measure(layout.StatusText, StatusSize).Width;
  layout.Message.Right = layout.Status.Left - StatusGap;
  if (frame.Message.empty()) {
    layout.MessageLine = {context_.T("Ready.")};
    return layout;
  }
  // An error, or a message that the line cannot show whole, can be read whole in an alert.
  const std::string& language = frame.Config.Language;
  const std::vector<TranslatedLine> parts = messageParts(language, frame.Message);
  const int wholeWidth = layout.Message.Width() - MessageIndent;
  if (frame.MessageKind == MessageKind::Error || !fits(parts, wholeWidth)) {
    layout.DetailsButton = layout.Message.Inset(0, DetailsButtonMargin);
    layout.DetailsButton.Left = layout.DetailsButton.Right - DetailsButtonWidth;
    layout.Message.Right = layout.DetailsButton.Left - Gap;
  }
  const int width = layout.Message.Width() - MessageIndent;
  const std::vector<std::string>& fitted = message_.Get(language + "\n" + frame.Message, width, [&] {
    return FitPaths(context_.Theme, parts, {width, MessageSize, theme::Regular, 1});
  });
  layout.MessageLine = {fitted.empty() ? "" : fitted.front(), messageColor(frame)};
  return layout;
}

// On one line, with every path whole.
bool StatusBar::fits(std::span<const TranslatedLine> parts, int width) const {
  std::vector<std::string> lines;
  for (const TranslatedLine& part : parts) lines.push_back(part.Filled());
  return context_.Theme.Measure(text::Join(lines, " "), MessageSize).Width <= width;
}

void StatusBar::Update(const Input& input) {
  const app::Snapshot& frame = context_.Snapshot;
  layout_ = layOut();
  detailsButtonHovered_ = input.InRect(layout_.DetailsButton);
  if (detailsButtonHovered_ || (!layout_.DetailsButton.Empty() && input.InRect(layout_.Message))) {
    const Rect place = detailsButtonHovered_ ? layout_.DetailsButton : layout_.Message;
    offerDetails(input, place,
                 {.Title = std::string(detailsTitle(frame)),
                  .Message = frame.Message,
                  .IsError = frame.MessageKind == MessageKind::Error});
  }
  if (frame.CheckState == UpdateCheckState::Failed && !frame.CheckMessage.empty() && input.InRect(layout_.Status)) {
    offerDetails(input, layout_.Status, {.Title = "Patch catalog check failed", .Message = frame.CheckMessage});
  }

  cancel_.Visible = frame.Task.Active && frame.Task.Cancellable;
  cancel_.Text = context_.T("Cancel");
  core::UpdateButton(context_, cancel_, context_.Layout().Cancel, input);
}

void StatusBar::offerDetails(const Input& input, Rect place, core::Alert details) {
  context_.Hand = true;
  if (input.MouseJustUp && context_.Clicks.Allows(details.Title, place)) context_.Alert(std::move(details));
}

void StatusBar::Draw(engine::Canvas canvas) const {
  const Rect footer = context_.Layout().Footer;
  canvas.FillRect(footer, ColorChrome);
  Divider(canvas, footer.TopLeft(), footer.Width(), ColorTrack);
  if (context_.Snapshot.Task.Active) return drawTask(canvas);
  drawMessage(canvas);
  drawDetailsButton(canvas);
  drawCentered(canvas, layout_.StatusText, layout_.Status.Left, StatusSize, layout_.StatusColor);
}

void StatusBar::drawTask(engine::Canvas canvas) const {
  const app::TaskState& task = context_.Snapshot.Task;
  const core::Painter paint{canvas, context_.Theme};
  const Rect footer = context_.Layout().Footer;
  const Rect bar = Rect::At({footer.Left + LeftMargin, footer.Centered(ProgressSize).Top}, ProgressSize);
  ProgressBar(canvas, bar, task.Progress);
  paint.Widgets(cancel_);

  std::string label = context_.T(task.Label);
  if (!task.Detail.empty()) label += " - " + context_.T(task.Detail);
  const int left = bar.Right + Gap;
  const int right = cancel_.Visible ? cancel_.Rect.Left - Gap : footer.Right - RightMargin;
  paint.Left(label, {left, footer.Top + 10}, right - left, {StatusSize, ColorText});
}

void StatusBar::drawMessage(engine::Canvas canvas) const {
  const Rect rect = layout_.Message;
  const ColoredText& message = layout_.MessageLine;
  Dot(canvas, engine::Point{rect.Left + 3, rect.Center().Y}, message.Color);
  drawCentered(canvas, message.Text, rect.Left + MessageIndent, MessageSize, message.Color);
}

void StatusBar::drawDetailsButton(engine::Canvas canvas) const {
  const Rect rect = layout_.DetailsButton;
  if (rect.Empty()) return;
  const bool error = context_.Snapshot.MessageKind == MessageKind::Error;
  Panel(canvas, rect, error ? ColorDangerDim : ColorInfoDim, error ? ColorDanger : ColorInfo);
  DrawIcon(canvas, rect, IconInfo, ColorText);
  if (detailsButtonHovered_) {
    DrawTooltip(canvas, context_.Theme, context_.T(detailsTitle(context_.Snapshot)), rect);
  }
}

// Halfway between the bar's top and its bottom.
void StatusBar::drawCentered(engine::Canvas canvas, std::string_view text, int x, int size, engine::Color color) const {
  const int y = context_.Layout().Footer.Centered({0, context_.Theme.LineHeight(size)}).Top;
  context_.Theme.Draw(canvas, text, x, y, size, color);
}

}  // namespace velqor::ui

#include "ui/shell/waiting_banner.h"

#include <algorithm>
#include <span>

#include "base/path/path.h"
#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/shell/translations.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int Padding = 14;
constexpr int ButtonGap = 8;
constexpr int HeadlineSize = 13;
constexpr int ToDoSize = 12;
constexpr int ToDoTop = 27;      // under the headline
constexpr int MaxToDoLines = 2;  // a long path may take a second line; the strip grows by one for it
constexpr std::string_view Separators = "\\/";
constexpr engine::Size DetailsSize{92, 28};
constexpr engine::Size RetrySize{110, 28};

// Left of the buttons.
int textWidth(Rect banner) {
  return banner.Width() - 2 * Padding - RetrySize.Width - DetailsSize.Width - 2 * ButtonGap;
}

// Those of the active game folder come first: they are what holds the player up.
const app::WaitingChange& firstShown(const std::vector<app::WaitingChange>& waiting) {
  const auto here = std::ranges::find_if(waiting, &app::WaitingChange::Here);
  return here != waiting.end() ? *here : waiting.front();
}

constexpr std::string_view NoChanges = "The launcher cannot change any game folder yet.";

// A sentence of a waiting change gives its cause first, and what the player is to do on its last line.
std::string_view toDoOf(std::string_view why) { return why.substr(why.rfind('\n') + 1); }

std::string detailsOf(const core::Context& context, const app::Snapshot& frame) {
  const std::vector<app::WaitingChange>& waiting = frame.Waiting;
  if (waiting.empty()) return context.T(NoChanges) + "\n" + context.T(frame.ChangesRefused);
  std::vector<std::string> parts;
  for (const app::WaitingChange& change : waiting) {
    parts.push_back(WaitingHeadline(context, change) + "\n" + context.T(change.Why));
  }
  return text::Join(parts, "\n\n");
}

// The path with its middle left out, so that of what follows its drive, share or first folder only the `kept` last
// elements stay: "C:\…\common\ORVIK" for kept = 2. One that has no more than that stays whole.
std::string withoutMiddle(std::string_view path, int kept) {
  const std::string_view volume = path::VolumeName(path);
  const size_t head = volume.empty() ? path.find_first_of(Separators) : volume.size();
  if (head >= path.size() || !path::IsSeparator(path[head])) return std::string(path);
  size_t tail = path.size();
  for (int element = 0; element < kept; ++element) {
    tail = path.find_last_of(Separators, tail - 1);
    if (tail == path.npos || tail <= head) return std::string(path);
  }
  return fmt::format("{}{}…{}", path.substr(0, head), path[head], path.substr(tail));
}

// The values of what to do are paths, which give up their middle elements one at a time until the sentence fits; a
// value of one element stays as it is. Where even that does not fit, the sentence is cut short on its last line.
std::vector<std::string> fitToDo(const theme::Theme& theme, const TranslatedLine& line, int width) {
  int separators = 0;
  for (const std::string& value : line.Values) {
    separators = std::max(separators, static_cast<int>(std::ranges::count_if(value, path::IsSeparator)));
  }
  TranslatedLine shortened = line;
  std::vector<std::string> lines = theme.Wrap(line.Filled(), width, ToDoSize);
  for (int kept = separators - 1; kept > 0 && lines.size() > MaxToDoLines; --kept) {
    std::ranges::transform(line.Values, shortened.Values.begin(),
                           [&](const std::string& value) { return withoutMiddle(value, kept); });
    lines = theme.Wrap(shortened.Filled(), width, ToDoSize);
  }
  if (lines.size() > MaxToDoLines) {
    const std::span<const std::string> rest = std::span(lines).subspan(MaxToDoLines - 1);
    lines[MaxToDoLines - 1] = theme.Truncate(text::Join(rest, " "), width, ToDoSize);
    lines.resize(MaxToDoLines);
  }
  return lines;
}

}  // namespace

std::string WaitingHeadline(const core::Context& context, const app::WaitingChange& change) {
  using enum app::WaitingChange::Kind;
  if (!change.Here) return context.T("A change to %s was cut short.", change.GameDir);
  switch (change.Operation) {
    case Install: return context.T("Installing %s was cut short.", change.Subject);
    case Rollback: return context.T("Rolling back %s was cut short.", change.Subject);
    case LoaderInstall: return context.T("Installing the Velqor loader was cut short.");
    case INIWrite: return context.T("Writing %s was cut short.", change.Subject);
    case Unknown: break;
  }
  return context.T("A change to a game folder was cut short.");
}

WaitingBanner::WaitingBanner(ShellContext& context)
    : context_(context),
      details_{.Style = ButtonSecondary,
               .OnClick =
                   [this] {
                     context_.Alert({.Title = "Changes that wait", .Message = detailsOf(context_, context_.Snapshot)});
                   }},
      retry_{.Style = ButtonPrimary, .OnClick = [this] { context_.App.RefreshPatches(); }} {}

void WaitingBanner::Update(const engine::Input& input) {
  const app::Snapshot& frame = context_.Snapshot;
  const std::vector<app::WaitingChange>& waiting = frame.Waiting;
  details_.Visible = retry_.Visible = frame.HoldsChangesBack();
  if (!frame.HoldsChangesBack()) return;

  std::string_view whatToDo;
  if (waiting.empty()) {
    headline_ = context_.T(NoChanges);
    whatToDo = toDoOf(frame.ChangesRefused);
  } else {
    const app::WaitingChange& first = firstShown(waiting);
    headline_ = WaitingHeadline(context_, first);
    if (waiting.size() > 1) headline_ += " " + context_.T("(%d more)", static_cast<int>(waiting.size() - 1));
    whatToDo = toDoOf(first.Why);
  }

  placeToDo(whatToDo);
  const Rect grown = context_.Banner();
  const int top = grown.Centered(RetrySize).Top;
  const Rect retry = Rect::At(grown.Right - Padding - RetrySize.Width, top, RetrySize.Width, RetrySize.Height);
  const Rect details = Rect::At(retry.Left - ButtonGap - DetailsSize.Width, top, DetailsSize.Width, DetailsSize.Height);
  details_.Text = context_.T("Details");
  retry_.Text = context_.T("Try again");
  retry_.Disabled = context_.Snapshot.Task.Active;
  core::UpdateButton(context_, details_, details, input);
  core::UpdateButton(context_, retry_, retry, input);
}

// What to do may take a second line, and the strip grows for it. A path in it that would take more is shortened in its
// middle, for the sentence to stay whole; Details has it all. It is translated and wrapped again only when the text,
// the language or the window's width changes, not on every frame.
void WaitingBanner::placeToDo(std::string_view toDo) {
  const theme::Theme& theme = context_.Theme;
  const int width = textWidth(context_.Banner());
  const std::string& language = context_.Snapshot.Config.Language;
  if (toDo != wrapped_.Text || language != wrapped_.Language || width != wrapped_.Width) {
    wrapped_ = {std::string(toDo), language, width};
    toDo_ = fitToDo(theme, TranslateLine(language, toDo), width);
  }
  const int more = static_cast<int>(std::max<size_t>(toDo_.size(), 1)) - 1;
  context_.MakeRoomForBanner(BannerHeight + more * theme.LineHeight(ToDoSize));
}

void WaitingBanner::Draw(engine::Canvas canvas) const {
  if (!context_.Snapshot.HoldsChangesBack()) return;
  const Rect banner = context_.Banner();
  canvas.FillRect(banner, ColorDangerDim);
  Divider(canvas, banner.TopLeft(), banner.Width(), ColorDanger);

  const core::Painter paint{canvas, context_.Theme};
  const int left = banner.Left + Padding;
  const int width = textWidth(banner);
  paint.Left(headline_, {left, banner.Top + 8}, width, {HeadlineSize, ColorText, theme::Bold});
  const int lineHeight = context_.Theme.LineHeight(ToDoSize);
  for (size_t line = 0; line < toDo_.size(); ++line) {
    const int top = banner.Top + ToDoTop + static_cast<int>(line) * lineHeight;
    paint.Left(toDo_[line], {left, top}, width, {ToDoSize, ColorDanger});
  }
  paint.Widgets(details_, retry_);
}

}  // namespace velqor::ui

#include "ui/shell/waiting_banner.h"

#include <algorithm>
#include <span>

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
constexpr int HeadlineTop = 8;
constexpr int ToDoTop = 27;     // under a headline of one line
constexpr size_t MaxLines = 2;  // of each: a long path may take a second line, and the strip grows for it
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

// What the strip says first, with the path of another game folder apart, for it to be fitted to the room.
TranslatedLine headlineOf(const core::Context& context, const app::WaitingChange& change) {
  using enum app::WaitingChange::Kind;
  if (!change.Here) return {context.T("A change to %s was cut short."), {change.GameDir}};
  switch (change.Operation) {
    case Install: return {context.T("Installing %s was cut short."), {change.Subject}};
    case Rollback: return {context.T("Rolling back %s was cut short."), {change.Subject}};
    case LoaderInstall: return {context.T("Installing the Velqor loader was cut short."), {}};
    case INIWrite: return {context.T("Writing %s was cut short."), {change.Subject}};
    case Unknown: break;
  }
  return {context.T("A change to a game folder was cut short."), {}};
}

// Beyond the one that the strip has room for.
int extraLines(const std::vector<std::string>& lines) {
  return static_cast<int>(std::max<size_t>(lines.size(), 1)) - 1;
}

int extraHeight(const theme::Theme& theme, const std::vector<std::string>& headline,
                const std::vector<std::string>& toDo) {
  return extraLines(headline) * theme.LineHeight(HeadlineSize, theme::Bold) +
         extraLines(toDo) * theme.LineHeight(ToDoSize);
}

}  // namespace

std::string WaitingHeadline(const core::Context& context, const app::WaitingChange& change) {
  return headlineOf(context, change).Filled();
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

  std::vector<TranslatedLine> headline;
  std::string_view whatToDo;
  if (waiting.empty()) {
    headline.push_back({context_.T(NoChanges), {}});
    whatToDo = toDoOf(frame.ChangesRefused);
  } else {
    const app::WaitingChange& first = firstShown(waiting);
    headline.push_back(headlineOf(context_, first));
    if (waiting.size() > 1) headline.push_back({context_.T("(%d more)", static_cast<int>(waiting.size() - 1)), {}});
    whatToDo = toDoOf(first.Why);
  }

  place(headline, whatToDo);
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

// The headline and what to do may each take a second line, and the strip grows for them. A path in the headline is
// shortened in its middle before the headline takes a second line; one in what to do, only before that takes a third.
// Either way the sentence stays whole, and Details has the paths whole. They are fitted again only
// when what they say, the language or the window's width changes, not on every frame.
void WaitingBanner::place(std::span<const TranslatedLine> headline, std::string_view toDo) {
  const theme::Theme& theme = context_.Theme;
  const int width = textWidth(context_.Banner());
  const std::string& language = context_.Snapshot.Config.Language;
  std::vector<std::string> said;
  for (const TranslatedLine& part : headline) said.push_back(part.Filled());
  headline_.Get(text::Join(said, "\n"), width,
                [&] { return FitPaths(theme, headline, {width, HeadlineSize, theme::Bold, MaxLines, true}); });
  toDo_.Get(language + "\n" + std::string(toDo), width, [&] {
    const TranslatedLine line = TranslateLine(language, toDo);
    return FitPaths(theme, std::span(&line, 1), {width, ToDoSize, theme::Regular, MaxLines});
  });
  context_.MakeRoomForBanner(BannerHeight + extraHeight(theme, headline_.Lines(), toDo_.Lines()));
}

void WaitingBanner::Draw(engine::Canvas canvas) const {
  if (!context_.Snapshot.HoldsChangesBack()) return;
  const Rect banner = context_.Banner();
  canvas.FillRect(banner, ColorDangerDim);
  Divider(canvas, banner.TopLeft(), banner.Width(), ColorDanger);

  const core::Painter paint{canvas, context_.Theme};
  const int left = banner.Left + Padding;
  const int width = textWidth(banner);
  const int headlineHeight = context_.Theme.LineHeight(HeadlineSize, theme::Bold);
  int top = banner.Top + HeadlineTop;
  for (const std::string& line : headline_.Lines()) {
    paint.Left(line, {left, top}, width, {HeadlineSize, ColorText, theme::Bold});
    top += headlineHeight;
  }
  top = banner.Top + ToDoTop + extraLines(headline_.Lines()) * headlineHeight;
  const int lineHeight = context_.Theme.LineHeight(ToDoSize);
  for (const std::string& line : toDo_.Lines()) {
    paint.Left(line, {left, top}, width, {ToDoSize, ColorDanger});
    top += lineHeight;
  }
  paint.Widgets(details_, retry_);
}

}  // namespace velqor::ui

#include "ui/shell/waiting_banner.h"

#include <algorithm>

#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int Padding = 14;
constexpr int ButtonGap = 8;
constexpr int HeadlineSize = 13;
constexpr int ReasonSize = 12;
constexpr engine::Size DetailsSize{92, 28};
constexpr engine::Size RetrySize{110, 28};

// Those of the active game folder come first: they are what holds the player up.
const app::WaitingChange& firstShown(const std::vector<app::WaitingChange>& waiting) {
  const auto here = std::ranges::find_if(waiting, &app::WaitingChange::Here);
  return here != waiting.end() ? *here : waiting.front();
}

constexpr std::string_view NoChanges = "The launcher cannot change any game folder yet.";

std::string detailsOf(const core::Context& context, const app::Snapshot& frame) {
  const std::vector<app::WaitingChange>& waiting = frame.Waiting;
  if (waiting.empty()) return context.T(NoChanges) + "\n" + context.T(frame.ChangesRefused);
  std::vector<std::string> parts;
  for (const app::WaitingChange& change : waiting) {
    parts.push_back(WaitingHeadline(context, change) + "\n" + context.T(change.Why));
  }
  return text::Join(parts, "\n\n");
}

}  // namespace

std::string WaitingHeadline(const core::Context& context, const app::WaitingChange& change) {
  using enum app::WaitingChange::Kind;
  if (!change.Here) return context.T("A change to %s was cut short and waits to be put back.", change.GameDir);
  switch (change.Operation) {
    case Install: return context.T("Installing %s was cut short and waits to be put back.", change.Subject);
    case Rollback: return context.T("Rolling back %s was cut short and waits to be put back.", change.Subject);
    case LoaderInstall: return context.T("Installing the Velqor loader was cut short and waits to be put back.");
    case INIWrite: return context.T("Writing %s was cut short and waits to be put back.", change.Subject);
    case Unknown: break;
  }
  return context.T("A change to a game folder was cut short and waits to be put back.");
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
  const Rect banner = context_.Banner();
  details_.Visible = retry_.Visible = frame.HoldsChangesBack();
  if (!frame.HoldsChangesBack()) return;

  if (waiting.empty()) {
    headline_ = context_.T(NoChanges);
    reason_ = context_.T(text::Join(text::Fields(frame.ChangesRefused), " "));
  } else {
    const app::WaitingChange& first = firstShown(waiting);
    headline_ = WaitingHeadline(context_, first);
    if (waiting.size() > 1) headline_ += " " + context_.T("(%d more)", static_cast<int>(waiting.size() - 1));
    reason_ = context_.T(text::Join(text::Fields(first.Why), " "));
  }

  const int top = banner.Centered(RetrySize).Top;
  const Rect retry = Rect::At(banner.Right - Padding - RetrySize.Width, top, RetrySize.Width, RetrySize.Height);
  const Rect details = Rect::At(retry.Left - ButtonGap - DetailsSize.Width, top, DetailsSize.Width, DetailsSize.Height);
  details_.Text = context_.T("Details");
  retry_.Text = context_.T("Try again");
  retry_.Disabled = context_.Snapshot.Task.Active;
  core::UpdateButton(context_, details_, details, input);
  core::UpdateButton(context_, retry_, retry, input);
}

void WaitingBanner::Draw(engine::Canvas canvas) const {
  if (!context_.Snapshot.HoldsChangesBack()) return;
  const Rect banner = context_.Banner();
  canvas.FillRect(banner, ColorDangerDim);
  Divider(canvas, banner.TopLeft(), banner.Width(), ColorDanger);

  const core::Painter paint{canvas, context_.Theme};
  const int left = banner.Left + Padding;
  const int width = details_.Rect.Left - ButtonGap - left;
  paint.Left(headline_, {left, banner.Top + 8}, width, {HeadlineSize, ColorText, theme::Bold});
  paint.Left(reason_, {left, banner.Top + 27}, width, {ReasonSize, ColorDanger});
  paint.Widgets(details_, retry_);
}

}  // namespace velqor::ui

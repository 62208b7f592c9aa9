/*
 * Draws the window's left column and handles its clicks: the brand, the navigation entries, the
 * support button and the version. The entries are gathered once, from the context's screens and a
 * fixed list of planned ones, and an entry's index is also its row in the layout. Update and Draw
 * both look rows up that way, so what is clicked is what was drawn. Switching screens is left to
 * the context, which may first ask about unsaved edits.
 */
#include "ui/shell/sidebar.h"

#include "base/buildinfo/buildinfo.h"
#include "core/game/shell.h"
#include "core/version/version.h"
#include "ui/branding/artwork.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

// These do not set Available, whereas the constructor sets it for the real screens. Update passes
// over entries without it, so they neither react to clicks nor show the hand.
constexpr core::NavItem PlannedEntries[] = {
    {.ID = "custom-race", .Title = "Custom Race", .Hint = "planned"},
    {.ID = "career", .Title = "Career Editor", .Hint = "planned"},
    {.ID = "tracks", .Title = "Track Manager", .Hint = "planned"},
};

constexpr Rect Emblem = Rect::At(18, 20, 36, 36);
constexpr int BrandX = 64;

constexpr int EntrySize = 14;
constexpr int EntryPadding = 16;
constexpr int HintSize = 10;
constexpr int HintGap = 12;     // to the title beside it
constexpr int HintMargin = 10;  // to the entry's right edge
constexpr int StackedMargin = 4;

constexpr core::TextStyle VersionStyle{12, ColorTextSecondary};
constexpr int VersionPadding = 20;

// Draws the hint beside the title where both fit, or else under it. Returns what is left for the title.
Rect drawHint(engine::Canvas canvas, const theme::Theme& theme, std::string_view hint, Rect entry, Rect title,
              int titleWidth) {
  const engine::Size size = theme.Measure(hint, HintSize);
  // With 168 for the title, a title of 90 and a hint of 40 need 90 + 12 + 40 = 142 and share the
  // line. A title of 130 would need 182, so the hint goes below.
  if (titleWidth + HintGap + size.Width <= title.Width()) {
    theme.Draw(canvas, hint, entry.Right - HintMargin - size.Width, entry.Centered(size).Top, HintSize, ColorTextMuted);
    return title;
  }
  theme.Draw(canvas, hint, title.Left, entry.Bottom - StackedMargin - size.Height, HintSize, ColorTextMuted);
  // The title moves up to make way for the hint, each keeping the same margin to its edge of the
  // entry.
  return Rect::At({title.Left, entry.Top + StackedMargin}, title.Extent());
}

}  // namespace

Sidebar::Sidebar(ShellContext& context) : context_(context), emblem_(branding::Icon(Emblem.Width())) {
  // The screens come first, so the planned entries take the rows after them.
  for (const auto& screen : context.Screens()) nav_.push_back({screen->ID(), screen->Title(), true});
  nav_.insert(nav_.end(), std::begin(PlannedEntries), std::end(PlannedEntries));
  support_.OnClick = [&context] {
    context.Succeeded(game::OpenURL(buildinfo::SupportURL), "Cannot open support page");
  };
}

// Tells whether a click landed on an available entry, even if the click filter then refused it. A
// click on the support button is not reported.
bool Sidebar::Update(const Input& input) {
  const FrameLayout& layout = context_.Layout();
  // Set again each time, since the language can change while the launcher runs.
  support_.Text = context_.T("Support %s", buildinfo::SiteName);
  core::UpdateButton(context_, support_, layout.Support, input);

  for (int i = 0; i < std::ssize(nav_); ++i) {
    if (!nav_[i].Available || !input.InRect(layout.Nav(i))) continue;
    context_.Hand = true;
    if (input.MouseJustUp && context_.Clicks.Allows(nav_[i].ID, layout.Nav(i))) context_.Navigate(nav_[i].ID);
    // The pointer is on this entry, so the rest need no look. Mere hovering gives false.
    return input.MouseJustUp;
  }
  return false;
}

void Sidebar::Draw(engine::Canvas canvas) const {
  const Rect sidebar = context_.Layout().Sidebar;
  canvas.FillRect(sidebar, ColorChrome);
  // A line one pixel wide along the right edge, painted over the background.
  canvas.FillRect({sidebar.Right - 1, sidebar.Top, sidebar.Right, sidebar.Bottom}, ColorTrack);
  drawBrand(canvas);
  for (int i = 0; i < std::ssize(nav_); ++i) drawEntry(canvas, nav_[i], context_.Layout().Nav(i));
  support_.Draw(canvas, context_.Theme);
  drawVersion(canvas);
}

void Sidebar::drawBrand(engine::Canvas canvas) const {
  canvas.DrawImage(emblem_, Emblem.TopLeft());
  context_.Theme.Draw(canvas, "VELQOR", BrandX, 19, 16, ColorText, theme::Bold);
  context_.Theme.Draw(canvas, "LAUNCHER", BrandX, 39, 11, ColorTextSecondary);
}

void Sidebar::drawEntry(engine::Canvas canvas, const core::NavItem& item, Rect rect) const {
  const theme::Theme& theme = context_.Theme;
  const core::Painter paint{canvas, theme};
  const bool active = item.ID == context_.ActiveScreen().ID();
  if (active) paint.SelectedRow(rect, ColorAccentDim);

  const std::string title = context_.T(item.Title);
  const theme::Weight weight = active ? theme::Bold : theme::Regular;
  // Measured in the weight it is drawn in, because bold changes the width that decides where the
  // hint goes.
  const engine::Size size = theme.Measure(title, EntrySize, weight);
  // Centres the title's line in the entry's height, with the padding of 16 on both sides. drawHint
  // may then move it up.
  Rect room = rect.Centered({rect.Width() - 2 * EntryPadding, size.Height});
  if (!item.Hint.empty()) room = drawHint(canvas, theme, context_.T(item.Hint), rect, room, size.Width);

  // Three shades: the active screen, the others that can be opened, and the planned ones.
  const engine::Color color = active ? ColorText : item.Available ? ColorTextSecondary : ColorTextMuted;
  paint.Left(title, room.TopLeft(), room.Width(), {EntrySize, color, weight});
}

void Sidebar::drawVersion(engine::Canvas canvas) const {
  const FrameLayout& layout = context_.Layout();
  // The divider sits at the footer's top edge and the version is placed from there too, so both
  // move with the footer when the window is resized.
  Divider(canvas, {layout.Support.Left, layout.Footer.Top}, layout.Support.Width(), ColorTrack);
  const int width = layout.Sidebar.Width() - 2 * VersionPadding;
  const core::Painter paint{canvas, context_.Theme};
  paint.Left(version::Label(), {VersionPadding, layout.Footer.Top + 11}, width, VersionStyle);
}

}  // namespace velqor::ui

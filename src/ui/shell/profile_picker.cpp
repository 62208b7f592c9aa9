/*
 * Lists the game profiles in a drop-down under the header and switches to the one picked by mouse
 * or keyboard. The constructor copies the profiles into rows, and the list widget keeps the
 * selection, hover and scroll position. Update must run before Draw, because it gives the list the
 * bounds that the scrollbar and the hit tests are computed from. Its result tells the owner
 * whether to keep the picker, so a pick ends it even when the switch fails.
 */
#include "ui/shell/profile_picker.h"

#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/widgets/covers.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int RowHeight = 48;
constexpr int MostRowsInView = 7;
constexpr int TrackWidth = 8;
constexpr int SmallestThumb = 20;
constexpr engine::Point ShadowOffset{3, 4};

// Within a row.
constexpr Rect AvatarBox = Rect::At(12, 5, 38, 38);
constexpr int TextLeft = 62;
constexpr int TextRightMargin = 18;
constexpr int LabelGap = 12;
constexpr core::TextStyle NameStyle{14, ColorText, theme::Bold};
constexpr core::TextStyle LabelStyle{11, ColorAccent};
constexpr core::TextStyle FolderStyle{11, ColorTextSecondary};

}  // namespace

ProfilePicker::ProfilePicker(ShellContext& context) : context_(context), list_{.RowHeight = RowHeight} {
  const config::Config& config = context.Snapshot.Config;
  for (const config::GameProfile& profile : config.Profiles) {
    // IDs are compared without regard to case.
    rows_.push_back({profile, text::EqualFold(profile.ID, config.ActiveProfileID)});
  }
  list_.SetItemCount(static_cast<int>(rows_.size()));
  list_.SetSelectedIndex(static_cast<int>(std::ranges::find_if(rows_, &Row::Active) - rows_.begin()));
  // The renderer captures `this`, so the picker must stay where it was built. It also gives the
  // const Draw a way to modify a row, which drawRow needs to keep the avatar it loads.
  list_.SetRowRenderer([this](engine::Canvas canvas, int index, Rect rect, bool selected, bool hovered) {
    if (selected || hovered) canvas.FillRect(rect, selected ? ColorAccentDim : ColorSurfaceHover);
    drawRow(canvas, rows_[index], rect);
  });
}

// Hangs from the bottom of the profile area, as wide as that area. The 2 is for a border of one
// pixel at the top and bottom: three profiles give 3 * 48 + 2 = 146, and ten are held to seven
// rows, 338.
Rect ProfilePicker::box() const {
  const Rect area = context_.Layout().ProfileArea;
  return Rect::At(area.Left, area.Bottom, area.Width(), std::min(list_.ItemCount, MostRowsInView) * RowHeight + 2);
}

// The track lies inside the list's right edge, over the rows, so pickedRow has to leave it out.
Scrollbar ProfilePicker::scrollbar() const {
  const Rect list = list_.Rect;
  const Rect track = Rect::At(list.Right - 1 - TrackWidth, list.Top, TrackWidth, list.Height());
  return {track, list.Height(), list_.ItemCount * RowHeight, SmallestThumb};
}

bool ProfilePicker::Update(const Input& input) {
  // Comes first, since everything below tests against the list's rectangle. The inset keeps the
  // rows off the border.
  list_.SetBounds(box().Inset(1));
  if (input.InRect(list_.Rect) || input.InRect(context_.Layout().ProfileArea)) context_.Hand = true;
  if (input.JustPressed(Key::Escape)) return false;
  // Tested before the click beside the rows, so that a drag which strays off the list does not
  // close the picker.
  if (dragScrollbar(input)) return true;
  // A click beside the rows closes it, unless it is the second of the double click that opened it. What it bares is
  // then the window's, which a second click anywhere leaves alone.
  if (input.MouseJustUp && !input.InRect(list_.Rect)) {
    const Rect& footer = context_.Layout().Footer;
    return !context_.Clicks.Allows("close profile picker", Rect::At(0, 0, footer.Right, footer.Bottom));
  }

  // The list goes first, so that pickedRow reads the hover and selection of this input and not of
  // the last.
  list_.Update(input);
  const int picked = pickedRow(input);
  if (picked == NoRow) return true;
  const Row& row = rows_[picked];
  // Only a mouse pick has to pass the click filter; Enter goes straight on.
  if (input.MouseJustUp && !context_.Clicks.Allows("profile|" + row.Profile.ID, list_.Rect)) return true;
  // Picking the active profile just closes the picker.
  if (!row.Active) context_.Succeeded(context_.App.SelectProfile(row.Profile.ID), "Cannot switch profile");
  return false;
}

// Tells whether the scrollbar took the input.
bool ProfilePicker::dragScrollbar(const Input& input) {
  const ScrollbarDrag::Outcome drag =
      drag_.Update(input, scrollbar(), list_.ScrollOffset(), context_.Clicks, "profile picker scrollbar");
  if (!drag.Active) return false;
  list_.SetScrollOffset(drag.Offset);
  // Lets the list take in the new offset without its rows reacting to the pointer that drags.
  list_.Update(core::NoInput());
  context_.Hand = true;
  return true;
}

// A click counts when the button is released, and not on the scrollbar's track. Enter takes the
// selected row, wherever the pointer is.
int ProfilePicker::pickedRow(const Input& input) const {
  if (input.MouseJustUp && !input.InRect(scrollbar().Track())) return list_.HoveredIndex();
  if (input.JustPressed(Key::Enter) || input.JustPressed(Key::KeypadEnter)) return list_.SelectedIndex();
  return NoRow;
}

// Painted from back to front: the shadow, the panel over it, the rows, and the scrollbar on top of
// them.
void ProfilePicker::Draw(engine::Canvas canvas) const {
  canvas.FillRect(box().Moved(ShadowOffset), ColorShade);
  Panel(canvas, box(), ColorPanel, ColorBorder);
  list_.Draw(canvas);
  scrollbar().Draw(canvas, list_.ScrollOffset(), ColorTrack, ColorAccent);
}

void ProfilePicker::drawRow(engine::Canvas canvas, Row& row, Rect rect) const {
  if (!row.Avatar) row.Avatar = LoadProfileAvatar(context_.App.LauncherDir(), row.Profile);
  const Rect avatarBox = AvatarBox.Moved(rect.TopLeft());
  Panel(canvas, avatarBox, ColorSurface, ColorTrack);
  DrawCover(canvas, row.Avatar, avatarBox.Inset(2));
  drawTexts(canvas, row, rect);
  Divider(canvas, {rect.Left, rect.Bottom - 1}, rect.Width(), ColorTrack);
}

// The label and the name share the upper line, and the folder has the lower one to itself.
void ProfilePicker::drawTexts(engine::Canvas canvas, const Row& row, Rect rect) const {
  const core::Painter paint{canvas, context_.Theme};
  const int x = rect.Left + TextLeft;
  const int width = rect.Right - TextRightMargin - x;

  std::string label = text::Upper(row.Profile.Game);
  if (row.Active) label += " · " + context_.T("Active profile");
  paint.Right(label, {x, rect.Top + 9}, width, LabelStyle);

  // The name gets what the label leaves, so the label must be complete by now. In a row 400 wide
  // the texts have 400 - 62 - 18 = 320, and a label of 90 leaves the name 320 - 12 - 90 = 218.
  const int nameWidth = width - LabelGap - paint.Theme.Measure(label, LabelStyle.Size).Width;
  paint.Left(row.Profile.Name, {x, rect.Top + 7}, nameWidth, NameStyle);

  const std::string folder = row.Profile.Path.empty() ? context_.T("Auto-detect installation") : row.Profile.Path;
  paint.Left(folder, {x, rect.Top + 27}, width, FolderStyle);
}

}  // namespace velqor::ui

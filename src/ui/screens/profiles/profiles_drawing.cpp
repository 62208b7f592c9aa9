#include "base/text/text.h"
#include "ui/screens/profiles/profiles_screen.h"
#include "ui/widgets/covers.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using core::Context;
using engine::Point;
using engine::Rect;

constexpr TextStyle RowNameStyle{14, ColorText, theme::Bold};
constexpr TextStyle RowFolderStyle{10, ColorTextSecondary};
constexpr TextStyle NoCoverStyle{10, ColorTextMuted, theme::Bold};

constexpr int ListPadding = 20;
constexpr int RowPadding = 14;
constexpr int RowTextLeft = 70;
constexpr Rect AvatarFrame = Rect::At(RowPadding, 10, 44, 44);  // within its row
constexpr int AvatarInset = 2;
constexpr int PreviewInset = 6;

// From the control that a label names.
constexpr Point GameLabelOffset{0, -16};
constexpr Point FieldLabelOffset{0, -19};

}  // namespace

void ProfilesScreen::Draw(engine::Canvas canvas, const Context& context) {
  const ProfilesLayout layout(context.Content);
  if (layout.ListPanel.Empty()) return;
  const config::Config stored = context.App.Snapshot().Config;
  const Painter paint{canvas.Clipped(context.Content), context.Theme};
  paint.Pane(layout.ListPanel);
  paint.Pane(layout.FormPanel);
  drawList(paint, context, layout, stored);
  if (const auto selected = selectedProfile(stored)) {
    drawForm(paint, context, layout, form_.Editing() ? form_.Profile() : *selected);
  }
}

void ProfilesScreen::drawList(Painter paint, const Context& context, const ProfilesLayout& layout,
                              const config::Config& stored) {
  const Rect inner = layout.ListPanel.Inset(ListPadding);
  paint.Text(context.T("INSTALLATIONS"), inner.TopLeft(), HeadingStyle);
  paint.Left(context.T("Select a profile to edit it"), {inner.Left, layout.NewButton.Bottom + 4}, inner.Width(),
             HintStyle);
  placeList(layout, stored);
  list_.RowRenderer = [&](engine::Canvas rows, int index, Rect, bool, bool) {
    drawRow({rows, paint.Theme}, context, stored.Profiles[index], layout.Row(index, list_.ScrollOffset()));
  };
  list_.Draw(paint.Canvas);
  list_.RowRenderer = {};  // what it refers to is this frame's
  scrollbar(layout).Draw(paint.Canvas.Clipped(layout.List), list_.ScrollOffset(), ColorTrack, ColorAccent);
  paint.Widgets(newButton_);
}

void ProfilesScreen::drawRow(Painter paint, const Context& context, const config::GameProfile& profile, Rect row) {
  if (text::EqualFold(profile.ID, form_.ID())) paint.SelectedRow(row, ColorAccentDim);

  const Rect frame = AvatarFrame.Moved(row.TopLeft());
  Panel(paint.Canvas, frame, ColorSurface, ColorTrack);
  DrawCover(paint.Canvas, pictures_.Avatar(context.App.LauncherDir(), profile), frame.Inset(AvatarInset));

  const int x = row.Left + RowTextLeft;
  const int width = row.Right - RowPadding - x;
  paint.Left(profile.Name, {x, row.Top + 13}, width, RowNameStyle);
  paint.Left(profile.Path.empty() ? context.T("Auto-detect installation") : profile.Path, {x, row.Top + 38}, width,
             RowFolderStyle);
  Divider(paint.Canvas, {row.Left + RowPadding, row.Bottom - 1}, row.Width() - 2 * RowPadding, ColorTrack);
}

void ProfilesScreen::drawForm(Painter paint, const Context& context, const ProfilesLayout& layout,
                              const config::GameProfile& shown) {
  const int x = layout.NameField.Left;
  paint.Left(shown.Name, {x, layout.FormPanel.Top + 18}, layout.NameField.Width(), core::TitleStyle);
  paint.Text(context.T("PROFILE DETAILS"), {x, layout.FormPanel.Top + 45}, HeadingStyle);
  paint.Text(context.T("Game"), layout.Game.TopLeft() + GameLabelOffset, LabelStyle);
  paint.Text(context.T("Name"), layout.NameField.TopLeft() + FieldLabelOffset, LabelStyle);
  paint.Text(context.T("Game folder"), layout.FolderField.TopLeft() + FieldLabelOffset, LabelStyle);
  paint.Text(context.T("Cover / avatar (optional)"), layout.CoverField.TopLeft() + FieldLabelOffset, LabelStyle);

  paint.Widgets(form_.Name, form_.Folder, form_.Cover, folderButton_, coverButton_, iconButton_, openButton_);
  for (const Button& button : builtinButtons_) paint.Widgets(button);
  paint.Text(context.T("The active cover is also shown on Patches."), {x, layout.OpenButton.Bottom + 20}, HintStyle);
  drawPreview(paint, context, shown, layout.Preview);
  paint.Widgets(deleteButton_, saveButton_, form_.Game);
}

void ProfilesScreen::drawPreview(Painter paint, const Context& context, const config::GameProfile& shown, Rect frame) {
  Panel(paint.Canvas, frame, ColorSurface, ColorTrack);
  if (const auto& cover = pictures_.Preview(context.App.LauncherDir(), shown)) {
    DrawCover(paint.Canvas, *cover, frame.Inset(PreviewInset));
  } else {
    paint.Centered(context.T("NO COVER"), {frame.Left, frame.Center().Y - 7}, frame.Width(), NoCoverStyle);
  }
}

}  // namespace velqor::ui::screens

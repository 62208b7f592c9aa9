#include "ui/screens/profiles/layout.h"

#include "ui/screens/look.h"
#include "ui/screens/scrolling.h"

namespace velqor::ui::screens {
namespace {

using engine::Rect;

constexpr int WideArea = 800;
constexpr int WideForm = 560;
constexpr int Padding = 26;
constexpr int PreviewGap = 20;  // to the fields
constexpr int MinFieldWidth = 260;
constexpr int MinFolderWidth = 160;  // a narrower field does without its button
constexpr int FieldHeight = 40;
constexpr int ButtonHeight = 34;
constexpr int ButtonGap = 10;
constexpr int FolderButtonWidth = 96;

constexpr int FirstRowTop = 66;
constexpr int RowHeight = 64;

constexpr int BuiltinColumns = 2;
constexpr int BuiltinGap = 8;
constexpr int BuiltinPitch = 36;
constexpr int BuiltinHeight = 30;

}  // namespace

ProfilesLayout::ProfilesLayout(Rect content) {
  const Rect area = content.Inset(ScreenMargin);
  if (area.Empty()) return;
  ListPanel = Rect::At(area.TopLeft(), {area.Width() >= WideArea ? 300 : 250, area.Height()});
  NewButton = Rect::At(ListPanel.Right - 142, ListPanel.Top + 10, 126, ButtonHeight);
  List = {ListPanel.Left + 1, ListPanel.Top + FirstRowTop, ListPanel.Right - 1, ListPanel.Bottom - 1};
  ScrollTrack = TrackBeside(List).Inset(0, 2);
  FormPanel = {ListPanel.Right + PaneGap, area.Top, area.Right, area.Bottom};

  placePreview(FormPanel.Width() >= WideForm ? 176 : 140);
  placeControls(std::max(Preview.Left - PreviewGap - (FormPanel.Left + Padding), MinFieldWidth));
}

Rect ProfilesLayout::Row(size_t index, int scroll) const {
  const int top = List.Top + ProfileRowPitch * static_cast<int>(index) - scroll;
  return {List.Left, top, List.Right - ScrollbarRoom, top + RowHeight};
}

void ProfilesLayout::placeControls(int fieldWidth) {
  const int x = FormPanel.Left + Padding;
  const int y = FormPanel.Top;
  Game = Rect::At(x, y + 82, 180, ButtonHeight);
  NameField = Rect::At(x, y + 138, fieldWidth, FieldHeight);
  FolderField = Rect::At(x, y + 226, fieldWidth, FieldHeight);
  if (const int narrowed = fieldWidth - ButtonGap - FolderButtonWidth; narrowed >= MinFolderWidth) {
    FolderField.Right = x + narrowed;
    FolderButton = Rect::At(FolderField.Right + ButtonGap, FolderField.Top, FolderButtonWidth, FieldHeight);
  }
  CoverField = Rect::At(x, y + 314, fieldWidth, FieldHeight);
  CoverButton = Rect::At(x, y + 364, 110, ButtonHeight);
  IconButton = {CoverButton.Right + ButtonGap, CoverButton.Top, CoverField.Right, CoverButton.Bottom};
  OpenButton = Rect::At(x, y + 408, 160, ButtonHeight);
  DeleteButton = Rect::At(x, FormPanel.Bottom - 58, 100, ButtonHeight);
  SaveButton = Rect::At(FormPanel.Right - Padding - 150, DeleteButton.Top, 150, ButtonHeight);
}

void ProfilesLayout::placePreview(int size) {
  Preview = Rect::At(FormPanel.Right - Padding - size, FormPanel.Top + 22, size, size);
  const int width = (size - BuiltinGap) / BuiltinColumns;
  for (int i = 0; Rect & button : BuiltinButtons) {
    const int x = Preview.Left + (width + BuiltinGap) * (i % BuiltinColumns);
    const int y = Preview.Bottom + 12 + BuiltinPitch * (i / BuiltinColumns);
    button = Rect::At(x, y, width, BuiltinHeight);
    ++i;
  }
}

}  // namespace velqor::ui::screens

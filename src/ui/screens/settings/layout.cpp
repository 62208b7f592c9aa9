#include "ui/screens/settings/layout.h"

#include "ui/screens/look.h"

namespace velqor::ui::screens {
namespace {

using engine::Rect;

constexpr int MaxPanelWidth = 840;
constexpr int MinFieldWidth = 200;
constexpr int Padding = 26;

}  // namespace

SettingsLayout::SettingsLayout(Rect content) : Panel(content.Inset(ScreenMargin)) {
  Panel.Right = std::min(Panel.Right, Panel.Left + MaxPanelWidth);
  TextWidth = Panel.Width() - 2 * Padding;
  const int x = Panel.Left + Padding;
  const int y = Panel.Top;

  LanguageHeading = {x, y + 22};
  Language = Rect::At(x, y + 52, 220, 34);
  ProfilesButton = Rect::At(Language.Right + 16, Language.Top, 240, 34);
  ProfilesHint = {x, Language.Bottom + 14};

  UpdatesHeading = {x, y + 116};
  StableButton = Rect::At(x, y + 162, 100, 32);
  BetaButton = Rect::At(StableButton.Right + 8, StableButton.Top, 100, 32);
  StartupToggle = Rect::At(x, y + 208, 44, 22);
  NetworkToggle = Rect::At(x, y + 240, 44, 22);
  CatalogHint = {x, NetworkToggle.Bottom + 8};

  LoggingHeading = {x, y + 296};
  LogField = Rect::At(x, y + 334, std::max(TextWidth, MinFieldWidth), 40);
  DataFolderButton = Rect::At(x, y + 382, 160, 34);
  NoticesButton = Rect::At(DataFolderButton.Right + 12, DataFolderButton.Top, 220, 34);
  DataLine = {x, y + 436};
  VersionLine = {x, y + 452};

  SaveButton = Rect::At(Panel.Right - Padding - 170, Panel.Bottom - 62, 170, 38);
}

}  // namespace velqor::ui::screens

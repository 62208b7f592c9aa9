#include "ui/shell/header.h"

#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/core/painter.h"
#include "ui/widgets/covers.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui {
namespace {

using engine::Rect;
using namespace widgets;

constexpr int SubtitleSize = 12;
constexpr int SubtitleDrop = 27;  // from the title's top
constexpr int CoverGap = 12;
constexpr int ArrowWidth = 14;
constexpr int CaptionSize = 16;
constexpr int CaptionPadding = 12;

core::ColoredText subtitleOf(const core::Context& context, std::string_view location) {
  const app::GameState& game = context.Snapshot.Game;
  // Until the process list can be read again, the game stays as it was last seen, and every change waits.
  if (!game.RunningError.empty())
    return {context.T("The launcher cannot tell whether the game is running"), ColorWarning};
  if (game.Running) return {context.T("Game is running - patch changes are disabled"), ColorSuccess};
  if (!game.Found) return {context.T("Game not found - open Game Profiles to choose the game folder"), ColorWarning};
  return {std::string(location), ColorTextSecondary};
}

Rect screenTitleRoom(const FrameLayout& layout) {
  return {layout.Cover.Left, 9, layout.Check.Left - 14, layout.Header.Bottom};
}

Rect profileTitleRoom(const FrameLayout& layout) {
  return {layout.Cover.Right + CoverGap, 18, layout.ProfileArea.Right, layout.Header.Bottom};
}

}  // namespace

Header::Header(ShellContext& context, Callbacks callbacks)
    : context_(context),
      callbacks_(std::move(callbacks)),
      check_{.Style = ButtonSecondary, .OnClick = [this] { checkForUpdates(); }},
      launch_{.OnClick = [&context] { context.Succeeded(context.App.LaunchGame(), "Cannot launch game"); }} {}

bool Header::CanSwitchProfile() const {
  const app::Snapshot& frame = context_.Snapshot;
  return context_.ActiveScreen().ID() == core::PatchesScreenID && !frame.Config.Profiles.empty() && !frame.Task.Active;
}

void Header::Update(const Input& input) {
  const app::Snapshot& frame = context_.Snapshot;
  const FrameLayout& layout = context_.Layout();

  switchHovered_ = CanSwitchProfile() && input.InRect(layout.ProfileArea);
  if (switchHovered_) context_.Hand = true;
  if (switchHovered_ && input.MouseJustUp && context_.Clicks.Allows("switch profile", layout.ProfileArea)) {
    callbacks_.OnSwitchProfile();
  }

  constexpr auto Checking = app::UpdateCheckState::Checking;
  const bool checking = frame.CheckState == Checking || frame.Launcher.State == Checking;
  check_.Text = context_.T(checking ? "Checking..." : "Check for Updates");
  check_.Disabled = frame.Task.Active || !frame.Config.NetworkEnabled;
  core::UpdateButton(context_, check_, layout.Check, input);

  launch_.Text = launchLabel();
  launch_.Disabled = !frame.Game.Found || frame.Game.Running || frame.Task.Mutating;
  core::UpdateButton(context_, launch_, layout.Launch, input);
}

void Header::checkForUpdates() {
  if (context_.Succeeded(context_.App.CheckUpdates(), "Cannot check for updates")) callbacks_.OnCheckStarted();
}

// It is the name that is cut short, wherever the language puts it.
std::string Header::launchLabel() const {
  if (context_.Snapshot.Game.Running) return context_.T("Game Running");
  const config::Config& config = context_.Snapshot.Config;
  const auto profile = config.ActiveProfile();
  const std::string name = profile && !profile->Name.empty() ? profile->Name : text::Upper(config.ActiveGame());
  const int taken = context_.Theme.Measure(context_.T("Launch %s", ""), CaptionSize).Width + 2 * CaptionPadding;
  return context_.T("Launch %s", context_.Theme.Truncate(name, context_.Layout().Launch.Width() - taken, CaptionSize));
}

void Header::Draw(engine::Canvas canvas, bool pickerOpen) {
  const FrameLayout& layout = context_.Layout();
  canvas.FillRect(layout.Header, ColorInk);
  Divider(canvas, {layout.Header.Left, layout.Header.Bottom - 1}, layout.Header.Width(), ColorTrack);

  const core::Screen& screen = context_.ActiveScreen();
  const std::string& gameDir = context_.Snapshot.Game.Dir;
  const auto profile = context_.Snapshot.Config.ActiveProfile();
  if (profile && screen.ID() == core::PatchesScreenID) {
    drawProfileSwitch(canvas, *profile, pickerOpen);
    drawTitle(canvas, profile->Name, gameDir, profileTitleRoom(layout));
  } else {
    const std::string location = profile ? profile->Name + "  ·  " + gameDir : gameDir;
    drawTitle(canvas, context_.T(screen.Title()), location, screenTitleRoom(layout));
  }
  check_.Draw(canvas, context_.Theme);
  launch_.Draw(canvas, context_.Theme);
}

const engine::Image& Header::cover(config::GameProfile profile) {
  if (!context_.Snapshot.Game.Dir.empty()) profile.Path = context_.Snapshot.Game.Dir;
  if (profile != coverProfile_) {
    cover_ = LoadProfileAvatar(context_.App.LauncherDir(), profile);
    coverProfile_ = std::move(profile);
  }
  return cover_;
}

void Header::drawProfileSwitch(engine::Canvas canvas, const config::GameProfile& profile, bool pickerOpen) {
  const theme::Theme& theme = context_.Theme;
  const Rect box = context_.Layout().Cover;
  const bool lit = pickerOpen || switchHovered_;
  Panel(canvas, box, lit ? ColorSurfaceHover : ColorSurface, lit ? ColorAccent : ColorBorder);
  DrawCover(canvas, cover(profile), box.Inset(2));
  theme.DrawCentered(canvas, pickerOpen ? "▴" : "▾", box.Right - 1 - ArrowWidth, box.Bottom - 16, ArrowWidth, 12,
                     ColorAccent, theme::Bold);
  theme.Draw(canvas, context_.T("Switch profile"), box.Right + CoverGap, 3, 11, ColorAccent, theme::Bold);
}

void Header::drawTitle(engine::Canvas canvas, std::string_view title, std::string_view location, Rect room) const {
  const core::Painter paint{canvas, context_.Theme};
  const core::ColoredText subtitle = subtitleOf(context_, location);
  paint.Left(title, room.TopLeft(), room.Width(), core::TitleStyle);
  paint.Left(subtitle.Text, {room.Left, room.Top + SubtitleDrop}, room.Width(), {SubtitleSize, subtitle.Color});
}

}  // namespace velqor::ui

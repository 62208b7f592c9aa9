#include "ui/screens/patches/detail_pane.h"

#include <fmt/format.h>

#include "ui/core/controls.h"
#include "ui/screens/patches/actions.h"
#include "ui/screens/patches/detail_header.h"
#include "ui/screens/patches/pages.h"
#include "ui/screens/patches/wording.h"
#include "ui/screens/scrolling.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using core::Context;

constexpr int WheelStep = 48;
constexpr int ArrowStep = 32;
constexpr int MinThumb = 24;

}  // namespace

void DetailPane::Show(const Context& context, engine::Rect pane, SharedRow row) {
  row_ = pane.Empty() ? nullptr : std::move(row);
  layout_ = DetailLayout(pane, row_.get());
  refreshPage(context);
}

void DetailPane::Rewind() {
  showChangelog_ = false;
  scroll_ = 0;
}

void DetailPane::refreshPage(const Context& context) {
  PageSource source{row_, showChangelog_, layout_.TextWidth(), context.Snapshot.Config.Language};
  if (source != pageSource_) {
    page_.reset();
    if (row_ && showChangelog_) page_ = ChangelogPage(context, row_->Changelog, source.Width);
    if (row_ && !showChangelog_) page_ = DetailsPage(context, *row_, source.Width);
    pageSource_ = std::move(source);
  }
  scrollTo(scroll_);
}

void DetailPane::toggleChangelog(const Context& context) {
  showChangelog_ = !showChangelog_;
  scroll_ = 0;
  refreshPage(context);
}

void DetailPane::scrollTo(double offset) {
  scroll_ = std::clamp<double>(offset, 0, std::max(pageHeight() - layout_.Body.Height(), 0));
}

Scrollbar DetailPane::scrollbar() const { return {layout_.ScrollTrack, layout_.Body.Height(), pageHeight(), MinThumb}; }

bool DetailPane::UpdateScrollbar(const Input& input, widgets::ClickGuard& guard) {
  const auto drag = drag_.Update(input, scrollbar(), scroll(), guard, "detail scrollbar");
  if (drag.Offset != scroll()) scrollTo(drag.Offset);
  return drag.Active || RestsOn(scrollbar(), input);
}

void DetailPane::UpdateKeys(const Context& context, const Input& input) {
  if (!row_) return;
  if (input.JustPressed(Key::C) || (showChangelog_ && input.JustPressed(Key::Escape))) toggleChangelog(context);
  if (showChangelog_) scrollChangelog(input);
}

void DetailPane::scrollChangelog(const Input& input) {
  const int body = layout_.Body.Height();
  const std::pair<Key, double> targets[] = {{Key::PageDown, scroll_ + body},  {Key::PageUp, scroll_ - body},
                                            {Key::Down, scroll_ + ArrowStep}, {Key::Up, scroll_ - ArrowStep},
                                            {Key::End, pageHeight()},         {Key::Home, 0}};
  for (const auto& [key, offset] : targets) {
    if (input.JustPressed(key)) return scrollTo(offset);
  }
}

void DetailPane::UpdateWheel(const Input& input) {
  if (input.InRect(layout_.Pane)) scrollTo(scroll_ - input.WheelY * WheelStep);
}

void DetailPane::prepareButtons(const Context& context) {
  // New buttons, so that a press that was meant for one row or version never ends as a click on another.
  std::string key = fmt::format("{}|{}|{}", row_->ID, ActionLabel(row_->Action), row_->AvailableVersion);
  if (key != actionKey_) {
    actionKey_ = std::move(key);
    actionButton_ = {.Style = row_->Action == app::PatchAction::Reinstall ? ButtonSecondary : ButtonPrimary};
    rollbackButton_ = {.Style = ButtonSecondary};
  }
  actionButton_.Text = context.T(ActionLabel(row_->Action));
  rollbackButton_.Text = context.T("Rollback");
  readmeButton_.Text = context.T("README");
  iniButton_.Text = context.T("Open INI");
  actionButton_.Disabled = rollbackButton_.Disabled = !CanInstall(context.Snapshot);
  iniButton_.Disabled = context.Snapshot.Task.Active;
}

void DetailPane::UpdateButtons(Context& context, const Input& input) {
  if (!row_) return;
  prepareButtons(context);
  const auto clicked = [&](Button& button, engine::Rect rect) {
    return core::UpdateButton(context, button, rect, input);
  };
  // Named by what they act on, so that a double click on one does nothing on another that takes its place.
  const auto changes = [&](Button& button, engine::Rect rect, std::string_view name) {
    return core::UpdateButton(context, button, rect, input, fmt::format("{}|{}", name, actionKey_));
  };
  if (changes(actionButton_, layout_.ActionButton, "action")) InstallPatch(context, *row_);
  if (changes(rollbackButton_, layout_.RollbackButton, "rollback")) RollBackPatch(context, *row_);
  if (clicked(changelogButton_, layout_.ChangelogButton)) toggleChangelog(context);
  if (clicked(readmeButton_, layout_.ReadmeButton)) context.ShowReadme(*row_->Readme);
  if (clicked(iniButton_, layout_.INIButton)) context.ShowINI(row_->ID, row_->INIPaths);

  changelogButton_.Text = context.T(showChangelog_ ? "Details" : "Changelog");
  changelogButton_.Icon = showChangelog_ ? IconInfo : IconClock;
}

void DetailPane::Draw(Painter paint, const Context& context) const {
  paint.Pane(layout_.Pane);
  if (!row_) return;
  if (!layout_.Body.Empty()) {
    DrawDetailHeader(paint, context, *row_, layout_.Header);
    page_->Draw(paint, layout_.Body, scroll());
    scrollbar().Draw(paint.Canvas, scroll(), ColorSurfaceHover, ColorAccent);
  }
  paint.Widgets(changelogButton_, readmeButton_, iniButton_, actionButton_, rollbackButton_);
  for (const Button* button : {&iniButton_, &readmeButton_, &changelogButton_}) {
    button->DrawTooltip(paint.Canvas, paint.Theme);
  }
}

}  // namespace velqor::ui::screens

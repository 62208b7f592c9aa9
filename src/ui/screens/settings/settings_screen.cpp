#include <fmt/format.h>

#include "base/path/path.h"
#include "core/manifest/ids.h"
#include "core/version/version.h"
#include "ui/screens/form_input.h"
#include "ui/screens/look.h"
#include "ui/screens/screens.h"
#include "ui/screens/settings/layout.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using core::Context;
using engine::Point;

constexpr int32_t SchemaVersion = 1;
constexpr TextStyle ToggleLabelStyle{12, ColorText};

// Where texts stand, counted from a corner of the control that they belong to.
constexpr Point LabelOffset{0, -17};
constexpr Point ToggleLabelOffset{12, 2};

std::vector<ComboOption> languageOptions(const Context& context) {
  return {{"en", context.T("English")},
          {"ru", context.T("Russian")},
          {"de", context.T("German")},
          {"ja", context.T("Japanese")}};
}

// The file with just its own folder.
std::string shortPath(std::string_view file) { return path::Join(path::Base(path::Dir(file)), path::Base(file)); }

void drawToggle(Painter paint, const Toggle& toggle, std::string_view label) {
  toggle.Draw(paint.Canvas);
  paint.Text(label, Point{toggle.Rect.Right, toggle.Rect.Top} + ToggleLabelOffset, ToggleLabelStyle);
}

class SettingsScreen final : public core::EditableScreen {
 public:
  std::string_view ID() const override { return core::SettingsScreenID; }
  std::string_view Title() const override { return "Settings"; }

  void Update(Context& context, const Input& input) override;
  void Draw(engine::Canvas canvas, const Context& context) override;

  bool HasUnsavedChanges(const app::Snapshot& snapshot) const override;
  void ResetForm() override;
  bool SaveChanges(Context& context) override;

 private:
  void syncForm(const config::Config& stored);
  config::Config withEdits(config::Config stored) const;

  void updateButtons(Context& context, FormInput& form, const SettingsLayout& layout);
  void updateChannel(FormInput& form, const SettingsLayout& layout);
  void updateLogPath(Context& context, FormInput& form, const SettingsLayout& layout);

  void drawGeneral(Painter paint, const Context& context, const SettingsLayout& layout) const;
  void drawUpdates(Painter paint, const Context& context, const SettingsLayout& layout) const;
  void drawLogging(Painter paint, const Context& context, const SettingsLayout& layout) const;

  bool dirty_ = false;
  ComboBox language_{.Value = "en"};
  std::string channel_{manifest::StableChannel};
  Toggle startup_;
  Toggle network_;
  TextField logPath_;

  Button profilesButton_{.Style = ButtonSecondary};
  Button stableButton_;
  Button betaButton_;
  Button dataFolderButton_{.Style = ButtonSecondary};
  Button noticesButton_{.Style = ButtonSecondary};
  Button saveButton_{.Style = ButtonPrimary};
};

void SettingsScreen::syncForm(const config::Config& stored) {
  if (dirty_ || logPath_.Focused) return;
  language_.Value = stored.Language;
  channel_ = stored.UpdateChannel;
  startup_.On = stored.CheckUpdatesOnStartup;
  network_.On = stored.NetworkEnabled;
  logPath_.SetTextSilent(stored.LogPath);
}

config::Config SettingsScreen::withEdits(config::Config stored) const {
  stored.Language = language_.Value;
  stored.UpdateChannel = channel_;
  stored.CheckUpdatesOnStartup = startup_.On;
  stored.NetworkEnabled = network_.On;
  stored.LogPath = logPath_.Trimmed();
  return stored;
}

bool SettingsScreen::HasUnsavedChanges(const app::Snapshot& snapshot) const {
  return dirty_ && withEdits(snapshot.Config) != snapshot.Config;
}

void SettingsScreen::ResetForm() {
  dirty_ = false;
  logPath_.Blur();
  language_.Open = false;
}

bool SettingsScreen::SaveChanges(Context& context) {
  config::Config settings = withEdits(context.App.Snapshot().Config);
  settings.SchemaVersion = SchemaVersion;
  if (!context.Succeeded(context.App.SaveSettings(std::move(settings)), "Settings could not be saved")) return false;
  ResetForm();
  context.MarkDirty();
  context.Acknowledge("Settings saved.", app::MessageKind::Success);
  return true;
}

void SettingsScreen::Update(Context& context, const Input& input) {
  // The frame's snapshot would miss what a dialog saved a moment ago.
  const app::Snapshot snapshot = context.App.Snapshot();
  syncForm(snapshot.Config);
  language_.Options = languageOptions(context);
  noticesButton_.Visible = context.HasNotices();
  saveButton_.Disabled = snapshot.Task.Active;

  const SettingsLayout layout(context.Content);
  FormInput form(context, input);
  if (form.Chosen(language_, layout.Language, "language", {&logPath_})) dirty_ = true;
  updateButtons(context, form, layout);
  updateChannel(form, layout);
  updateLogPath(context, form, layout);
  if (form.Flipped(startup_, layout.StartupToggle, "check at startup")) dirty_ = true;
  if (form.Flipped(network_, layout.NetworkToggle, "network access")) dirty_ = true;
}

void SettingsScreen::updateButtons(Context& context, FormInput& form, const SettingsLayout& layout) {
  if (form.Clicked(profilesButton_, layout.ProfilesButton, "Manage game profiles")) {
    context.Navigate(core::ProfilesScreenID);
  }
  if (form.Clicked(dataFolderButton_, layout.DataFolderButton, "Open data folder")) {
    context.Succeeded(context.App.OpenLogsFolder(), "Cannot open data folder");
  }
  if (form.Clicked(noticesButton_, layout.NoticesButton, "Third-party notices")) context.ShowNotices();
  if (form.Clicked(saveButton_, layout.SaveButton, "Save settings")) SaveChanges(context);
}

void SettingsScreen::updateChannel(FormInput& form, const SettingsLayout& layout) {
  const auto choose = [this](std::string_view channel) {
    channel_ = channel;
    dirty_ = true;
  };
  if (form.Clicked(stableButton_, layout.StableButton, "Stable")) choose(manifest::StableChannel);
  if (form.Clicked(betaButton_, layout.BetaButton, "Beta")) choose(manifest::BetaChannel);

  const bool stable = channel_ == manifest::StableChannel;
  stableButton_.Style = stable ? ButtonPrimary : ButtonSecondary;
  betaButton_.Style = stable ? ButtonSecondary : ButtonPrimary;
}

void SettingsScreen::updateLogPath(Context& context, FormInput& form, const SettingsLayout& layout) {
  logPath_.Placeholder = context.T("Default (%s)", shortPath(context.App.Paths().LogFile));
  if (form.Pressed(Key::Tab)) logPath_.Focus();
  const auto typing = form.Typed(logPath_, layout.LogField, "log path");
  if (typing.Edited) dirty_ = true;
  if (typing.Submitted) SaveChanges(context);
}

void SettingsScreen::Draw(engine::Canvas canvas, const Context& context) {
  const SettingsLayout layout(context.Content);
  if (layout.Panel.Empty()) return;
  const Painter paint{canvas, context.Theme};
  paint.Pane(layout.Panel);
  drawGeneral(paint, context, layout);
  drawUpdates(paint, context, layout);
  drawLogging(paint, context, layout);
  paint.Widgets(saveButton_, language_);
}

void SettingsScreen::drawGeneral(Painter paint, const Context& context, const SettingsLayout& layout) const {
  paint.Text(context.T("Interface language"), layout.LanguageHeading, HeadingStyle);
  paint.Widgets(profilesButton_);
  paint.Text(context.T("Game installations are configured in Game Profiles."), layout.ProfilesHint, HintStyle);
}

void SettingsScreen::drawUpdates(Painter paint, const Context& context, const SettingsLayout& layout) const {
  paint.Text(context.T("UPDATES"), layout.UpdatesHeading, HeadingStyle);
  paint.Text(context.T("Channel"), layout.StableButton.TopLeft() + LabelOffset, LabelStyle);
  paint.Widgets(stableButton_, betaButton_);
  drawToggle(paint, startup_, context.T("Check for updates when the launcher starts"));
  drawToggle(paint, network_, context.T("Allow network access for signed update checks"));
  paint.Text(context.T("The catalog provides available patch versions and download URLs."), layout.CatalogHint,
             HintStyle);
}

void SettingsScreen::drawLogging(Painter paint, const Context& context, const SettingsLayout& layout) const {
  paint.Text(context.T("LOGGING"), layout.LoggingHeading, HeadingStyle);
  paint.Text(context.T("Log file (relative paths use the launcher folder)"), layout.LogField.TopLeft() + LabelOffset,
             LabelStyle);
  paint.Widgets(logPath_, dataFolderButton_, noticesButton_);
  paint.Left(context.T("Launcher data: %s", context.App.Paths().Root), layout.DataLine, layout.TextWidth, HintStyle);
  paint.Left(fmt::format("Velqor Launcher {} (windows/386)", version::Label()), layout.VersionLine, layout.TextWidth,
             HintStyle);
}

}  // namespace

std::unique_ptr<core::Screen> NewSettingsScreen() { return std::make_unique<SettingsScreen>(); }

}  // namespace velqor::ui::screens

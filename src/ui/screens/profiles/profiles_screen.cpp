#include "ui/screens/profiles/profiles_screen.h"

#include "base/text/text.h"
#include "ui/core/controls.h"
#include "ui/screens/screens.h"
#include "ui/screens/scrolling.h"

namespace velqor::ui::screens {
namespace {

using core::Context;
using widgets::Button;

struct BuiltinCover {
  std::string_view Label;
  std::string_view Value;
};

constexpr std::array<BuiltinCover, 3> BuiltinCovers{
    {{"Velqor", "builtin:velqor"}, {"ORVIK", "builtin:orvik"}, {"Racing", "builtin:racing"}}};

constexpr int MinThumb = 28;

}  // namespace

std::unique_ptr<core::Screen> NewProfilesScreen() { return std::make_unique<ProfilesScreen>(); }

ProfilesScreen::ProfilesScreen() {
  for (Button& button : builtinButtons_) button.Style = widgets::ButtonSecondary;
}

std::optional<config::GameProfile> ProfilesScreen::selectedProfile(const config::Config& stored) const {
  const auto profile = stored.Profile(form_.ID());
  return profile ? profile : stored.ActiveProfile();
}

void ProfilesScreen::syncForm(const config::Config& stored) {
  if (form_.Editing()) return;
  if (const auto profile = selectedProfile(stored)) form_.Load(*profile);
}

void ProfilesScreen::Update(Context& context, const engine::Input& given) {
  // The frame's snapshot would miss what a dialog saved a moment ago.
  const app::Snapshot snapshot = context.App.Snapshot();
  syncForm(snapshot.Config);
  form_.Name.Placeholder = context.T("Profile name");
  form_.Folder.Placeholder = "C:\\Games\\" + text::Upper(form_.Game.Value);
  form_.Cover.Placeholder = context.T("Cover / avatar (optional)");
  disableButtons(snapshot.Task.Active);

  const ProfilesLayout layout(context.Content);
  placeList(layout, snapshot.Config);
  const bool scrolling = updateScrollbar(layout, given, context.Clicks);
  context.Hand |= scrolling;
  const engine::Input rest = scrolling ? core::NoInput() : given;
  scrollList(rest);

  FormInput input(context, rest);
  const std::string previousGame = form_.Game.Value;
  if (input.Chosen(form_.Game, layout.Game, "game", {&form_.Name, &form_.Folder, &form_.Cover})) {
    form_.GameChanged(previousGame);
  }
  updateProfileButtons(context, input, layout);
  updateFormButtons(context, input, layout);
  updateRows(context, input, layout, snapshot.Config);
  updateField(context, input, form_.Name, layout.NameField, "profile name");
  updateField(context, input, form_.Folder, layout.FolderField, "game folder");
  updateField(context, input, form_.Cover, layout.CoverField, "cover");
}

void ProfilesScreen::placeList(const ProfilesLayout& layout, const config::Config& stored) {
  list_.Rect = layout.List;
  list_.SetItemCount(static_cast<int>(stored.Profiles.size()));
  const auto shown = std::ranges::find_if(
      stored.Profiles, [&](const config::GameProfile& profile) { return text::EqualFold(profile.ID, form_.ID()); });
  list_.SetSelectedIndex(shown == stored.Profiles.end() ? widgets::NoRow
                                                        : static_cast<int>(shown - stored.Profiles.begin()));
}

widgets::Scrollbar ProfilesScreen::scrollbar(const ProfilesLayout& layout) const {
  return {layout.ScrollTrack, layout.List.Height(), list_.ItemCount * ProfileRowPitch, MinThumb};
}

bool ProfilesScreen::updateScrollbar(const ProfilesLayout& layout, const engine::Input& input,
                                     widgets::ClickGuard& guard) {
  const auto drag = drag_.Update(input, scrollbar(layout), list_.ScrollOffset(), guard, "profiles scrollbar");
  list_.SetScrollOffset(drag.Offset);
  return drag.Active || RestsOn(scrollbar(layout), input);
}

void ProfilesScreen::scrollList(const engine::Input& input) {
  engine::Input wheel = input;
  wheel.Keys.clear();
  wheel.Chars.clear();
  wheel.MouseJustDown = wheel.MouseJustUp = false;
  list_.Update(wheel);
}

void ProfilesScreen::disableButtons(bool disabled) {
  for (Button* button :
       {&newButton_, &saveButton_, &deleteButton_, &openButton_, &folderButton_, &coverButton_, &iconButton_}) {
    button->Disabled = disabled;
  }
  for (Button& button : builtinButtons_) button.Disabled = disabled;
}

void ProfilesScreen::updateProfileButtons(Context& context, FormInput& input, const ProfilesLayout& layout) {
  if (input.Clicked(newButton_, layout.NewButton, "New profile")) {
    core::ContinueAfterEdits(context, *this, [this, &context] { createProfile(context); });
  }
  if (input.Clicked(saveButton_, layout.SaveButton, "Save profile")) SaveChanges(context);
  if (input.Clicked(deleteButton_, layout.DeleteButton, "Delete")) {
    core::ContinueAfterEdits(context, *this, [this, &context, id = form_.ID()] { askToDelete(context, id); });
  }
}

void ProfilesScreen::updateFormButtons(Context& context, FormInput& input, const ProfilesLayout& layout) {
  if (input.Clicked(openButton_, layout.OpenButton, "Open game folder")) {
    context.Succeeded(context.App.OpenProfileFolder(form_.Profile()), "Cannot open game folder");
  }
  if (input.Clicked(folderButton_, layout.FolderButton, "Browse...")) {
    context.PickFolder(context.T("Select the game folder"), form_.Folder.Text,
                       [this](const std::string& folder) { form_.ChooseFolder(folder); });
  }
  if (input.Clicked(coverButton_, layout.CoverButton, "Browse...")) {
    context.PickFile(context.T("Select a profile cover"), form_.Cover.Text,
                     [this](const std::string& file) { form_.ChooseCover(file); });
  }
  if (input.Clicked(iconButton_, layout.IconButton, "Use EXE icon")) form_.ChooseCover("");
  for (size_t i = 0; i < BuiltinCovers.size(); ++i) {
    const BuiltinCover& cover = BuiltinCovers[i];
    if (input.Clicked(builtinButtons_[i], layout.BuiltinButtons[i], cover.Label)) form_.ChooseCover(cover.Value);
  }
}

void ProfilesScreen::updateRows(Context& context, FormInput& input, const ProfilesLayout& layout,
                                const config::Config& stored) {
  for (size_t i = 0; i < stored.Profiles.size(); ++i) {
    const config::GameProfile& profile = stored.Profiles[i];
    const engine::Rect row = layout.Row(i, list_.ScrollOffset()).Intersect(layout.List);
    if (input.Released(row, "profile row|" + profile.ID) && !text::EqualFold(profile.ID, form_.ID())) {
      core::ContinueAfterEdits(context, *this, [this, profile] { form_.Load(profile); });
    }
  }
}

void ProfilesScreen::updateField(Context& context, FormInput& input, widgets::TextField& field, engine::Rect rect,
                                 std::string_view what) {
  const auto typing = input.Typed(field, rect, what);
  if (typing.Edited) form_.Edited(field);
  if (typing.Submitted) SaveChanges(context);
}

bool ProfilesScreen::SaveChanges(Context& context) {
  if (form_.ID().empty()) return false;
  if (!context.Succeeded(context.App.SaveProfile(form_.Profile()), "Profile could not be saved")) return false;
  pictures_.ForgetAvatar(form_.ID());
  form_.Reset();
  syncForm(context.App.Snapshot().Config);
  context.Acknowledge("Profile saved.", app::MessageKind::Success);
  context.MarkDirty();
  return true;
}

void ProfilesScreen::createProfile(Context& context) {
  const auto profile = context.App.CreateProfile("");
  if (context.Succeeded(profile, "Cannot create profile")) form_.Load(*profile);
}

void ProfilesScreen::askToDelete(Context& context, const std::string& id) {
  context.Confirm({.Title = "Delete game profile?",
                   .Message = "The launcher will forget this profile. Files in the game folder will not be deleted.",
                   .ConfirmLabel = "Delete profile",
                   .OnConfirm = [this, &context, id] { deleteProfile(context, id); }});
}

void ProfilesScreen::deleteProfile(Context& context, const std::string& id) {
  if (!context.Succeeded(context.App.DeleteProfile(id), "Cannot delete profile")) return;
  pictures_.ForgetAvatar(id);
  syncForm(context.App.Snapshot().Config);
  context.MarkDirty();
}

}  // namespace velqor::ui::screens

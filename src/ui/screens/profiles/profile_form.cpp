#include "ui/screens/profiles/profile_form.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "core/manifest/ids.h"

namespace velqor::ui::screens {
namespace {

bool hasAutomaticName(const config::GameProfile& profile) {
  return profile.Name == "New profile" || profile.Name == "New ORVIK profile" ||
         (profile.Path.empty() && text::EqualFold(profile.Name, profile.Game)) ||
         profile.Name == ProfileFolderName(profile.Path);
}

}  // namespace

std::string ProfileFolderName(std::string_view path) {
  path = text::Trim(path);
  while (!path.empty() && path::IsSeparator(path.back())) path.remove_suffix(1);
  if (path.empty()) return "ORVIK";
  return std::string(path.substr(path.find_last_of("/\\") + 1));
}

ProfileForm::ProfileForm() {
  for (const std::string_view game : {manifest::OrvikGame, manifest::DroskGame}) {
    Game.Options.push_back({.Value = std::string(game), .Label = text::Upper(game)});
  }
  Game.Value = manifest::OrvikGame;
}

void ProfileForm::Load(const config::GameProfile& profile) {
  id_ = profile.ID;
  Game.Value = profile.Game;
  Name.SetTextSilent(profile.Name);
  Folder.SetTextSilent(profile.Path);
  Cover.SetTextSilent(profile.CoverPath);
  nameAuto_ = hasAutomaticName(profile);
}

config::GameProfile ProfileForm::Profile() const {
  return {
      .ID = id_, .Name = Name.Trimmed(), .Game = Game.Value, .Path = Folder.Trimmed(), .CoverPath = Cover.Trimmed()};
}

bool ProfileForm::DiffersFrom(const config::Config& stored) const {
  return dirty_ && Profile() != stored.Profile(id_).value_or(config::GameProfile{});
}

void ProfileForm::Reset() {
  dirty_ = false;
  Game.Open = false;
  for (widgets::TextField* field : {&Name, &Folder, &Cover}) field->Blur();
}

void ProfileForm::Edited(const widgets::TextField& field) {
  if (&field == &Name) nameAuto_ = false;
  dirty_ = true;
}

void ProfileForm::GameChanged(std::string_view previousGame) {
  if (nameAuto_ && text::IsBlank(Folder.Text) && text::EqualFold(Name.Trimmed(), previousGame)) {
    Name.SetTextSilent(text::Upper(Game.Value));
  }
  dirty_ = true;
}

void ProfileForm::ChooseFolder(std::string_view folder) {
  if (text::IsBlank(Name.Text)) nameAuto_ = true;
  if (nameAuto_) Name.SetTextSilent(ProfileFolderName(folder));
  Folder.SetTextSilent(folder);
  Folder.Blur();
  dirty_ = true;
}

void ProfileForm::ChooseCover(std::string_view cover) {
  Cover.SetTextSilent(cover);
  Cover.Blur();
  dirty_ = true;
}

}  // namespace velqor::ui::screens

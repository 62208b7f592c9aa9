#pragma once

#include <string>
#include <string_view>

#include "core/config/config.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/text_field.h"

namespace velqor::ui::screens {

// The last element of a game folder's path, as the name for its profile.
std::string ProfileFolderName(std::string_view path);

// The values of one profile while they are edited. A name that the user has not chosen follows the game and the folder.
class ProfileForm {
 public:
  ProfileForm();

  widgets::ComboBox Game;
  widgets::TextField Name;
  widgets::TextField Folder;
  widgets::TextField Cover;

  // Empty until the first profile is loaded.
  const std::string& ID() const { return id_; }

  void Load(const config::GameProfile& profile);
  config::GameProfile Profile() const;

  // While the user is at work on the form, it must not be loaded again.
  bool Editing() const { return dirty_ || Name.Focused || Folder.Focused || Cover.Focused; }
  bool DiffersFrom(const config::Config& stored) const;

  // Ends the editing. The values stay until the next Load.
  void Reset();

  // The owner tells what the user did to the controls.
  void Edited(const widgets::TextField& field);
  void GameChanged(std::string_view previousGame);

  // What the pickers and the cover buttons put in.
  void ChooseFolder(std::string_view folder);
  void ChooseCover(std::string_view cover);

 private:
  std::string id_;
  bool dirty_ = false;
  bool nameAuto_ = false;
};

}  // namespace velqor::ui::screens

#pragma once

#include <array>
#include <optional>
#include <string>

#include "ui/core/screen.h"
#include "ui/screens/form_input.h"
#include "ui/screens/look.h"
#include "ui/screens/profiles/layout.h"
#include "ui/screens/profiles/pictures.h"
#include "ui/screens/profiles/profile_form.h"
#include "ui/widgets/scrollbar.h"
#include "ui/widgets/selectable_list.h"

namespace velqor::ui::screens {

// The list of game profiles beside a form for one of them. Choosing a row only loads the form; it is saving or creating
// a profile that makes it the active one.
class ProfilesScreen final : public core::EditableScreen {
 public:
  ProfilesScreen();

  std::string_view ID() const override { return core::ProfilesScreenID; }
  std::string_view Title() const override { return "Game Profiles"; }

  void Update(core::Context& context, const engine::Input& input) override;
  void Draw(engine::Canvas canvas, const core::Context& context) override;

  bool DraggingScrollbar() const override { return drag_.Active; }
  void CancelScrollbarDrag() override { drag_.Active = false; }

  bool HasUnsavedChanges(const app::Snapshot& snapshot) const override { return form_.DiffersFrom(snapshot.Config); }
  void ResetForm() override { form_.Reset(); }
  bool SaveChanges(core::Context& context) override;

 private:
  // The stored state of the profile in the form, or else the active profile.
  std::optional<config::GameProfile> selectedProfile(const config::Config& stored) const;
  void syncForm(const config::Config& stored);

  // The list follows the form's profile, which it keeps in view, and the number of profiles.
  void placeList(const ProfilesLayout& layout, const config::Config& stored);
  widgets::Scrollbar scrollbar(const ProfilesLayout& layout) const;
  // Tells whether the scrollbar takes this input for itself.
  bool updateScrollbar(const ProfilesLayout& layout, const engine::Input& input, widgets::ClickGuard& guard);
  void scrollList(const engine::Input& input);

  void updateProfileButtons(core::Context& context, FormInput& input, const ProfilesLayout& layout);
  void updateFormButtons(core::Context& context, FormInput& input, const ProfilesLayout& layout);
  void updateRows(core::Context& context, FormInput& input, const ProfilesLayout& layout, const config::Config& stored);
  void updateField(core::Context& context, FormInput& input, widgets::TextField& field, engine::Rect rect,
                   std::string_view what);
  void disableButtons(bool disabled);

  void createProfile(core::Context& context);
  void askToDelete(core::Context& context, const std::string& id);
  void deleteProfile(core::Context& context, const std::string& id);

  void drawList(Painter paint, const core::Context& context, const ProfilesLayout& layout,
                const config::Config& stored);
  void drawRow(Painter paint, const core::Context& context, const config::GameProfile& profile, engine::Rect row);
  void drawForm(Painter paint, const core::Context& context, const ProfilesLayout& layout,
                const config::GameProfile& shown);
  void drawPreview(Painter paint, const core::Context& context, const config::GameProfile& shown, engine::Rect frame);

  ProfileForm form_;
  ProfilePictures pictures_;

  // It only scrolls, and draws the rows: a row is chosen when the mouse button is released over it, and perhaps only
  // after a question about the form's edits.
  widgets::SelectableList list_{.RowHeight = ProfileRowPitch};
  widgets::ScrollbarDrag drag_;

  widgets::Button newButton_{.Style = widgets::ButtonSecondary};
  widgets::Button saveButton_{.Style = widgets::ButtonPrimary};
  widgets::Button deleteButton_{.Style = widgets::ButtonDanger};
  widgets::Button openButton_{.Style = widgets::ButtonSecondary};
  widgets::Button folderButton_{.Style = widgets::ButtonSecondary};
  widgets::Button coverButton_{.Style = widgets::ButtonSecondary};
  widgets::Button iconButton_{.Style = widgets::ButtonSecondary};
  std::array<widgets::Button, 3> builtinButtons_;
};

}  // namespace velqor::ui::screens

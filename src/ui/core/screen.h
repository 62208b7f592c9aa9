#pragma once

#include <functional>
#include <string_view>

#include "engine/canvas.h"
#include "engine/input.h"
#include "ui/core/context.h"

namespace velqor::ui::core {

inline constexpr std::string_view PatchesScreenID = "patches";
inline constexpr std::string_view ProfilesScreenID = "profiles";
inline constexpr std::string_view SettingsScreenID = "settings";

class EditableScreen;

// What fills the content area. A screen is updated before each drawing; while something covers it, with NoInput.
class Screen {
 public:
  virtual ~Screen() = default;

  virtual std::string_view ID() const = 0;
  virtual std::string_view Title() const = 0;  // in English

  virtual void Update(Context& context, const engine::Input& input) = 0;

  // The canvas is the whole window, and the content area is already filled with ColorInk.
  virtual void Draw(engine::Canvas canvas, const Context& context) = 0;

  // While one of its scrollbars is dragged, the screen alone gets the input. A dialog that opens cancels the drag.
  virtual bool DraggingScrollbar() const { return false; }
  virtual void CancelScrollbarDrag() {}

  // Null for a screen without a form.
  virtual EditableScreen* Editable() { return nullptr; }
};

// A screen with a form, whose edits must not be lost unasked.
class EditableScreen : public Screen {
 public:
  virtual bool HasUnsavedChanges(const app::Snapshot& snapshot) const = 0;

  // Forgets the edits; the next update loads the form again.
  virtual void ResetForm() = 0;

  // When it fails, the screen shows the alert itself.
  virtual bool SaveChanges(Context& context) = 0;

  EditableScreen* Editable() final { return this; }
};

// Resets the form and runs `next`: at once when there are no unsaved edits, else when the user has saved or discarded
// them, and never when the user keeps editing.
void ContinueAfterEdits(Context& context, EditableScreen& form, std::function<void()> next);

// An entry of the sidebar. Its texts are in English.
struct NavItem {
  std::string_view ID;
  std::string_view Title;
  bool Available = false;
  std::string_view Hint{};  // shown beside an entry that is not available
};

}  // namespace velqor::ui::core

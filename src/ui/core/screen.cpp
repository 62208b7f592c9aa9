/*
 * Guards the way out of a form: leaving resets it first and then runs the follow-up, directly or
 * from a dialog button.
 */
#include "ui/core/screen.h"

namespace velqor::ui::core {

void ContinueAfterEdits(Context& context, EditableScreen& form, std::function<void()> next) {
  // The callbacks hold references, so context and form must outlive the question.
  const auto leave = [&context, &form, next = std::move(next)] {
    form.ResetForm();
    next();
    context.MarkDirty();
  };
  const auto saveAndLeave = [&context, &form, leave] {
    // A failed save neither resets the form nor moves on.
    if (form.SaveChanges(context)) leave();
  };

  // The frame's snapshot would miss what was saved a moment ago.
  if (!form.HasUnsavedChanges(context.App.Snapshot())) return leave();
  context.Confirm({.Title = "Unsaved changes",
                   .Message = "Save your changes before leaving?",
                   .ConfirmLabel = "Save",
                   .CancelLabel = "Keep editing",
                   .ExtraLabel = "Discard changes",
                   .OnConfirm = saveAndLeave,
                   .OnExtra = leave});
}

}  // namespace velqor::ui::core

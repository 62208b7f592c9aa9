#pragma once

#include <memory>

#include "ui/core/dialog.h"

// The dialogs that are a title, a message and a row of buttons.
namespace velqor::ui {

inline constexpr int UsualConfirmWidth = 140;

// Has "OK", and "Copy" to put the text on the clipboard.
std::shared_ptr<core::Dialog> NewAlert(core::Context& context, core::Alert alert);

// `confirmWidth` is that of the primary button.
std::shared_ptr<core::Dialog> NewConfirmation(core::Context& context, core::Confirm question,
                                              int confirmWidth = UsualConfirmWidth);

}  // namespace velqor::ui

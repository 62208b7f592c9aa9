#pragma once

#include <string_view>

// The system's own modal dialogs.
namespace velqor::dialogs {

// Shows an error box without an owner, and returns once it is dismissed. A text with a NUL in it shows nothing.
void ShowError(std::string_view title, std::string_view message);

}  // namespace velqor::dialogs

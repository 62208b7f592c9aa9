#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

// Both return once the user has closed the dialog: with the chosen path, or with an empty one after a cancel.
namespace velqor::dialogs {

Result<std::string> ChooseFolder(std::string_view title, std::string_view initial);

// Offers PNG and JPEG files first. It starts in the folder that `current` names, or in that of the file.
Result<std::string> ChooseFile(std::string_view title, std::string_view current);

}  // namespace velqor::dialogs

#pragma once

#include <string_view>

#include "base/errors/result.h"

namespace velqor::dialogs {

// Replaces what is on the clipboard. A text with a NUL in it is refused.
Status CopyTextToClipboard(std::string_view text);

}  // namespace velqor::dialogs

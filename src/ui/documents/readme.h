#pragma once

#include <string_view>

#include "ui/documents/blocks.h"

namespace velqor::ui::documents {

// Turns Markdown into blocks, however deeply it is nested. HTML is left out.
Blocks ParseReadme(std::string_view markdown);

}  // namespace velqor::ui::documents

#pragma once

#include <string_view>

#include "ui/documents/blocks.h"

// INI files as documents. The bytes are UTF-8, or UTF-16 with a byte-order mark; what is neither shows as U+FFFD.
namespace velqor::ui::documents {

Blocks INIPreview(std::string_view bytes);

// The lines of both files: "- " before those that are only installed, "+ " before those only in the catalog.
Blocks INIComparison(std::string_view installed, std::string_view catalog);

}  // namespace velqor::ui::documents

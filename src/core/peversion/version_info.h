#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace velqor::peversion {

// The file version in the bytes of a version resource: its last "FileVersion" text, else its fixed version. A blank
// text is an error even beside a fixed version.
Result<std::string> ParseVersionInfo(std::string_view data);

// The last text of a key of the string tables, such as "ProductName", trimmed; empty when there is none.
Result<std::string> ParseVersionString(std::string_view data, std::string_view key);

}  // namespace velqor::peversion

#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"

namespace velqor::peversion {

// The version that a PE file declares: the "FileVersion" text of its version resource, else that resource's fixed
// version. Without a usable resource it is the day of linking, as "vYYYYMMDD". Never blank.
Result<std::string> Read(const io::Source& file);
Result<std::string> ReadFile(std::string_view path);

// A text of the version resource's string tables, such as "ProductName", trimmed; empty where the resource has none of
// that key. A file without a version resource fails.
Result<std::string> ReadString(const io::Source& file, std::string_view key);
Result<std::string> ReadStringFile(std::string_view path, std::string_view key);

}  // namespace velqor::peversion

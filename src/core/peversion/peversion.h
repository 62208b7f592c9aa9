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

}  // namespace velqor::peversion

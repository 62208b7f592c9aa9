#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file.h"

// Shared by the sources of this package.
namespace velqor::files::native {

// The arguments of CreateFileW that differ between its uses.
struct OpenMode {
  uint32_t Access;
  uint32_t Sharing;
  uint32_t Disposition;
  uint32_t Flags;
};

Result<File> Open(std::string_view path, const OpenMode& mode, std::string_view operation = "open");

Kind KindOf(uint32_t attributes, uint32_t reparseTag);

// Calls `create` with random paths in `dir` until one of them is not taken.
Status WithFreeName(std::string_view dir, std::string_view prefix,
                    const std::function<Status(const std::string&)>& create);

}  // namespace velqor::files::native

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/pe/headers.h"

// Resources form a tree of three levels: type, name or id, and language.
namespace velqor::pe {

inline constexpr uint32_t ResourceIcon = 3;
inline constexpr uint32_t ResourceIconGroup = 14;
inline constexpr uint32_t ResourceVersion = 16;

// Of a directory's header, and also of a data entry.
inline constexpr size_t ResourceNodeSize = 16;

struct ResourceEntry {
  uint32_t ID = 0;      // has its top bit set for a named entry, and then equals no id
  uint32_t Offset = 0;  // from the start of the resource table
  bool IsDirectory = false;
};

// The entries of the directory at `offset`, in stored order.
Result<std::vector<ResourceEntry>> ReadResourceDirectory(const io::Source& source, uint64_t offset);

// Where the bytes of the data entry at `offset` are.
Result<Extent> ReadResourceData(const io::Source& source, uint64_t offset);

// The bytes of a resource in its first language; without an id, of the type's first resource. Only the nodes on the way
// are read. Directories of more than 4,096 entries are refused, as are empty resources and those over 64 MiB.
Result<std::string> FindResource(const io::Source& file, const Headers& headers, uint32_t type,
                                 std::optional<uint32_t> id = std::nullopt);

}  // namespace velqor::pe

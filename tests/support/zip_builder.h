#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes ZIP archives exactly as told, however hostile.
namespace velqor::support {

// Unix file modes.
enum class ZipKind : uint32_t { File = 0100644, Folder = 0040755, Link = 0120777, Pipe = 0010644, Device = 0020644 };

inline constexpr uint16_t ZipEncrypted = 1;

struct ZipEntry {
  std::string Name;
  std::string Bytes = {};
  ZipKind Kind = ZipKind::File;
  uint16_t Flags = 0;
  bool Deflate = true;

  // What the headers say in place of the truth.
  std::optional<uint32_t> ClaimedSize = {};
  std::optional<uint32_t> ClaimedCRC = {};

  // Makes it an entry written on MS-DOS, with these attributes in place of Kind.
  std::optional<uint8_t> DOSAttributes = {};
};

std::string MakeZip(const std::vector<ZipEntry>& entries);

}  // namespace velqor::support

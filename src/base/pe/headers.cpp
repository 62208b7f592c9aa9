#include "base/pe/headers.h"

#include <algorithm>

namespace velqor::pe {
namespace {

using io::U16;
using io::U32;

// Far more than any linker makes. Every mapping of an address searches the sections, so their number must be bounded.
constexpr size_t MaxSections = 512;

}  // namespace

std::optional<uint64_t> Headers::FileOffset(uint64_t rva, uint64_t count) const {
  for (const Section& section : Sections) {
    const uint64_t end = uint64_t{section.RVA} + std::max(section.VirtualSize, section.RawSize);
    if (rva >= section.RVA && rva <= end && count <= end - rva) return section.FileOffset(rva);
  }
  return std::nullopt;
}

Result<uint32_t> ReadDOSHeader(const io::Source& file) {
  const std::string bytes = TRY(file.Bytes(0, DOSHeaderSize), "read DOS header");
  if (!bytes.starts_with("MZ")) return Error("not a PE file");
  return U32(bytes, 60);
}

bool HasSignature(const io::Source& file, uint64_t offset) {
  const auto bytes = file.Bytes(offset, SignatureSize);
  return bytes && *bytes == std::string_view("PE\0\0", SignatureSize);
}

Result<FileHeader> ReadFileHeader(const io::Source& file, uint64_t offset) {
  const std::string bytes = TRY(file.Bytes(offset, FileHeaderSize));
  return FileHeader{.Machine = U16(bytes, 0),
                    .SectionCount = U16(bytes, 2),
                    .LinkTime = U32(bytes, 4),
                    .OptionalHeaderSize = U16(bytes, 16),
                    .Characteristics = U16(bytes, 18)};
}

Result<OptionalHeader> ParseOptionalHeader(std::string_view bytes) {
  const uint16_t magic = bytes.size() < 2 ? 0 : U16(bytes, 0);
  if (magic != MagicPE32 && magic != MagicPE32Plus) return Errorf("unknown PE optional header magic {:#x}", magic);
  const size_t fixedSize = OptionalHeaderFixedSize(magic);
  if (bytes.size() < fixedSize) return Error("truncated PE optional header");
  const uint64_t count = U32(bytes, fixedSize - 4);
  if (count * DirectorySize != bytes.size() - fixedSize) return Error("invalid number of PE data directories");

  OptionalHeader header{.Magic = magic,
                        .ImageBase = magic == MagicPE32 ? U32(bytes, 28) : io::LittleEndian<uint64_t>(bytes, 24),
                        .Subsystem = U16(bytes, 68)};
  for (size_t i = 0; i < count && i < MaxDirectories; ++i) {
    const size_t place = fixedSize + i * DirectorySize;
    header.Directories[i] = {U32(bytes, place), U32(bytes, place + 4)};
  }
  return header;
}

Result<Section> ReadSection(const io::Source& file, uint64_t offset) {
  const std::string bytes = TRY(file.Bytes(offset, SectionHeaderSize));
  return Section{
      .VirtualSize = U32(bytes, 8), .RVA = U32(bytes, 12), .RawSize = U32(bytes, 16), .RawOffset = U32(bytes, 20)};
}

Result<Headers> ReadHeaders(const io::Source& file) {
  uint64_t offset = TRY(ReadDOSHeader(file));
  if (!HasSignature(file, offset)) return Error("invalid PE signature");
  offset += SignatureSize;

  Headers headers{.File = TRY(ReadFileHeader(file, offset), "read PE file header")};
  if (headers.File.SectionCount > MaxSections) return Errorf("too many PE sections ({})", headers.File.SectionCount);
  offset += FileHeaderSize;

  const std::string optional = TRY(file.Bytes(offset, headers.File.OptionalHeaderSize), "read PE optional header");
  if (!optional.empty()) headers.Optional = TRY(ParseOptionalHeader(optional));
  offset += optional.size();

  for (size_t i = 0; i < headers.File.SectionCount; ++i) {
    headers.Sections.push_back(TRY(ReadSection(file, offset + i * SectionHeaderSize), "read PE section header"));
  }
  return headers;
}

}  // namespace velqor::pe

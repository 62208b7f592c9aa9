#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "base/io/io.h"

// Windows executables and DLLs, read without being loaded. Any of their bytes may be hostile.
namespace velqor::pe {

inline constexpr uint16_t MachineI386 = 0x14c;
inline constexpr uint16_t MachineAMD64 = 0x8664;

inline constexpr uint16_t MagicPE32 = 0x10b;
inline constexpr uint16_t MagicPE32Plus = 0x20b;

// Bits of FileHeader::Characteristics.
inline constexpr uint16_t FileExecutable = 0x0002;
inline constexpr uint16_t FileSystem = 0x1000;
inline constexpr uint16_t FileDLL = 0x2000;

inline constexpr uint16_t SubsystemGUI = 2;
inline constexpr uint16_t SubsystemConsole = 3;

// Sizes in the file. After the DOS header's offset come the signature, the file header, the optional header (a fixed
// part and the data directories) and the section headers, with no gaps.
inline constexpr size_t DOSHeaderSize = 64;
inline constexpr size_t SignatureSize = 4;
inline constexpr size_t FileHeaderSize = 20;
inline constexpr size_t DirectorySize = 8;
inline constexpr size_t MaxDirectories = 16;
inline constexpr size_t SectionHeaderSize = 40;
constexpr size_t OptionalHeaderFixedSize(uint16_t magic) { return magic == MagicPE32Plus ? 112 : 96; }

struct FileHeader {
  uint16_t Machine = 0;
  uint16_t SectionCount = 0;
  uint32_t LinkTime = 0;  // in seconds since 1970
  uint16_t OptionalHeaderSize = 0;
  uint16_t Characteristics = 0;
};

// A run of bytes of the loaded image. RVAs count from the image's base.
struct Extent {
  uint32_t RVA = 0;
  uint32_t Size = 0;
};

struct OptionalHeader {
  uint16_t Magic = 0;
  uint64_t ImageBase = 0;
  uint16_t Subsystem = 0;
  std::array<Extent, MaxDirectories> Directories;  // all zero where the file has none

  Extent Exports() const { return Directories[0]; }
  Extent Resources() const { return Directories[2]; }
};

struct Section {
  uint32_t VirtualSize = 0;
  uint32_t RVA = 0;
  uint32_t RawSize = 0;
  uint32_t RawOffset = 0;

  // Where in the file an address of this section lies.
  uint64_t FileOffset(uint64_t rva) const { return RawOffset + (rva - RVA); }
};

struct Headers {
  FileHeader File;
  OptionalHeader Optional;  // all zero when the file has none
  std::vector<Section> Sections;

  // The file offset by the first section whose virtual or raw size covers all `count` bytes. It may lie past the end of
  // the file.
  std::optional<uint64_t> FileOffset(uint64_t rva, uint64_t count) const;
};

Result<Headers> ReadHeaders(const io::Source& file);

// The steps of ReadHeaders, for callers with stricter rules between them.

// Checks the DOS header and gives the offset of the signature, which is not checked yet.
Result<uint32_t> ReadDOSHeader(const io::Source& file);
bool HasSignature(const io::Source& file, uint64_t offset);
Result<FileHeader> ReadFileHeader(const io::Source& file, uint64_t offset);

// Fails for an unknown magic, and unless the fixed part and the declared number of directories fill `bytes` exactly.
Result<OptionalHeader> ParseOptionalHeader(std::string_view bytes);
Result<Section> ReadSection(const io::Source& file, uint64_t offset);

}  // namespace velqor::pe

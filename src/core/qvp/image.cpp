#include "core/qvp/image.h"

#include <algorithm>

namespace velqor::qvp {
namespace {

constexpr size_t ExportDirectorySize = 40;
constexpr uint32_t MaxExportNames = 65'536;
constexpr size_t MaxExportNameSize = 512;

}  // namespace

Result<Image> Image::Parse(std::unique_ptr<io::Source> file) {
  pe::Headers headers = TRY(pe::ReadHeaders(*file));
  if (headers.Optional.Magic != pe::MagicPE32 || headers.File.Machine != pe::MachineI386) {
    return Error("not a PE32/i386 module");
  }
  return Image(std::move(file), std::move(headers));
}

void Image::Close() { file_ = std::make_unique<io::MemorySource>(""); }

Image::FileRange Image::fileRange(uint64_t rva) const {
  for (const pe::Section& section : headers_.Sections) {
    const uint32_t backed = section.VirtualSize == 0 ? section.RawSize : std::min(section.VirtualSize, section.RawSize);
    if (section.RawOffset != 0 && rva >= section.RVA && rva - section.RVA < backed) {
      return {section.FileOffset(rva), backed - (rva - section.RVA)};
    }
  }
  return {};
}

Result<std::string> Image::ReadAtRVA(uint64_t rva, int64_t count) const {
  if (count < 0) return Error("negative read size");
  const FileRange range = fileRange(rva);
  if (range.Size == 0 || std::cmp_less(range.Size, count))
    return Errorf("RVA 0x{:X} outside file-backed sections", rva);
  return file_->Bytes(range.Offset, count);
}

Result<uint32_t> Image::U32AtRVA(uint64_t rva) const { return io::U32(TRY(ReadAtRVA(rva, 4)), 0); }

Image::CString Image::StringAtRVA(uint64_t rva, size_t limit) const {
  const FileRange range = fileRange(rva);
  const auto bytes = file_->Bytes(range.Offset, std::min<uint64_t>(range.Size, limit));
  if (!bytes) return {};
  const size_t zero = bytes->find('\0');
  return {bytes->substr(0, zero), zero != std::string::npos};
}

Result<ExportTable> Image::Exports() const {
  const uint32_t rva = headers_.Optional.Exports().RVA;
  if (rva == 0) return Error("no export table");
  const std::string directory = TRY(ReadAtRVA(rva, ExportDirectorySize));
  const uint32_t count = io::U32(directory, 24);
  if (count > MaxExportNames) return Errorf("export name count {} out of range", count);
  const uint64_t addresses = io::U32(directory, 28);
  const uint64_t names = io::U32(directory, 32);
  const uint64_t ordinals = io::U32(directory, 36);

  ExportTable exports;
  for (uint32_t i = 0; i < count; ++i) {
    const CString name = StringAtRVA(TRY(U32AtRVA(names + 4 * i)), MaxExportNameSize);
    if (name.Text.empty()) continue;
    const uint32_t ordinal = io::U16(TRY(ReadAtRVA(ordinals + 2 * i, 2)), 0);
    exports[name.Text] = TRY(U32AtRVA(addresses + 4 * ordinal));
  }
  return exports;
}

}  // namespace velqor::qvp

#include "base/pe/resources.h"

#include <algorithm>

namespace velqor::pe {
namespace {

constexpr size_t EntrySize = 8;
constexpr uint32_t DirectoryBit = 0x8000'0000;
constexpr size_t MaxEntries = 4096;
constexpr uint64_t MaxResourceSize = 64 * io::MiB;

// The file as it would lie in memory: offsets are RVAs.
class LoadedImage final : public io::Source {
 public:
  LoadedImage(const io::Source& file, const Headers& headers) : file_(file), headers_(headers) {}

  uint64_t Size() const override { return uint64_t{1} << 32; }
  Status ReadAt(uint64_t rva, std::span<char> buffer) const override {
    return file_.ReadAt(TRY(locate(rva, buffer.size())), buffer);
  }

  // Unlike Bytes, this allocates nothing for an extent that the file does not hold.
  Result<std::string> Read(Extent extent) const {
    return file_.Bytes(TRY(locate(extent.RVA, extent.Size)), extent.Size);
  }

 private:
  Result<uint64_t> locate(uint64_t rva, uint64_t count) const {
    if (const auto offset = headers_.FileOffset(rva, count)) return *offset;
    return Errorf("RVA 0x{:X} is outside PE sections", rva);
  }

  const io::Source& file_;
  const Headers& headers_;
};

// The offset of the subdirectory with that id or, without an id, of the first entry.
Result<uint32_t> findChild(const LoadedImage& image, uint64_t directory, std::optional<uint32_t> id) {
  const auto entries = TRY(ReadResourceDirectory(image, directory));
  if (entries.empty() || entries.size() > MaxEntries) return Error("invalid resource entry count");
  if (!id) return entries.front().Offset;
  const auto entry = std::ranges::find(entries, *id, &ResourceEntry::ID);
  if (entry == entries.end()) return Errorf("resource ID {} not found", *id);
  if (!entry->IsDirectory) return Error("resource entry is not a directory");
  return entry->Offset;
}

}  // namespace

Result<std::vector<ResourceEntry>> ReadResourceDirectory(const io::Source& source, uint64_t offset) {
  if (!source.Contains(offset, ResourceNodeSize)) return Error("truncated resource directory");
  const std::string header = TRY(source.Bytes(offset, ResourceNodeSize));
  const size_t count = size_t{io::U16(header, 12)} + io::U16(header, 14);
  if (!source.Contains(offset + ResourceNodeSize, count * EntrySize)) return Error("invalid resource directory size");

  const std::string table = TRY(source.Bytes(offset + ResourceNodeSize, count * EntrySize));
  std::vector<ResourceEntry> entries;
  for (size_t place = 0; place < table.size(); place += EntrySize) {
    const uint32_t target = io::U32(table, place + 4);
    entries.push_back({io::U32(table, place), target & ~DirectoryBit, (target & DirectoryBit) != 0});
  }
  return entries;
}

Result<Extent> ReadResourceData(const io::Source& source, uint64_t offset) {
  const std::string entry = TRY(source.Bytes(offset, ResourceNodeSize));
  return Extent{io::U32(entry, 0), io::U32(entry, 4)};
}

Result<std::string> FindResource(const io::Source& file, const Headers& headers, uint32_t type,
                                 std::optional<uint32_t> id) {
  const uint64_t root = headers.Optional.Resources().RVA;
  if (root == 0) return Error("PE has no resource directory");

  const LoadedImage image(file, headers);
  const uint32_t names = TRY(findChild(image, root, type));
  const uint32_t languages = TRY(findChild(image, root + names, id));
  const uint32_t entry = TRY(findChild(image, root + languages, std::nullopt));
  const Extent data = TRY(ReadResourceData(image, root + entry));
  if (data.Size == 0 || data.Size > MaxResourceSize) return Error("invalid resource data size");
  return image.Read(data);
}

}  // namespace velqor::pe

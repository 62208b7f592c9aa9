#include "core/peversion/peversion.h"

#include <algorithm>

#include "base/calendar/calendar.h"
#include "base/pe/resources.h"
#include "core/peversion/version_info.h"

namespace velqor::peversion {
namespace {

// The outermost block states its length in 16 bits, and nothing after it counts.
constexpr uint32_t MaxVersionInfoSize = UINT16_MAX;

// Link times outside these years are not dates, but hashes or zero.
constexpr int FirstLinkYear = 2000;
constexpr int LastLinkYear = 2100;

// Where the resource table lies in the file.
struct Area {
  uint64_t Start = 0;
  uint64_t Size = 0;

  bool HoldsNode(const pe::ResourceEntry& entry) const { return entry.Offset + uint64_t{pe::ResourceNodeSize} <= Size; }
};

std::optional<uint64_t> offsetInFile(const io::Source& file, const pe::Headers& headers, uint32_t rva) {
  const auto offset = headers.FileOffset(rva, 1);
  return offset && *offset < file.Size() ? offset : std::nullopt;
}

Result<Area> findResourceArea(const io::Source& file, const pe::Headers& headers) {
  const pe::Extent table = headers.Optional.Resources();
  if (table.RVA == 0 || table.Size == 0) return Error("PE has no resource directory");
  const auto start = offsetInFile(file, headers, table.RVA);
  if (!start) return Error("resource RVA is outside PE sections");
  return Area{*start, std::min<uint64_t>(table.Size, file.Size() - *start)};
}

std::optional<pe::ResourceEntry> firstChild(const io::Source& file, Area area, const pe::ResourceEntry& parent) {
  const auto entries = pe::ReadResourceDirectory(file, area.Start + parent.Offset);
  if (!entries || entries->empty()) return std::nullopt;
  return entries->front();
}

// The first language of the first version resource.
Result<pe::Extent> findVersionResource(const io::Source& file, Area area) {
  const auto types = TRY(pe::ReadResourceDirectory(file, area.Start));
  const auto type = std::ranges::find(types, pe::ResourceVersion, &pe::ResourceEntry::ID);
  if (type == types.end() || !type->IsDirectory) return Error("PE has no VERSIONINFO resource");
  if (!area.HoldsNode(*type)) return Error("invalid VERSIONINFO resource directory");

  const auto name = firstChild(file, area, *type);
  if (!name) return Error("invalid VERSIONINFO resource name directory");
  if (!name->IsDirectory || !area.HoldsNode(*name)) return Error("invalid VERSIONINFO resource language directory");

  const auto language = firstChild(file, area, *name);
  if (!language || language->IsDirectory) return Error("invalid VERSIONINFO resource data entry");
  if (!area.HoldsNode(*language)) return Error("truncated VERSIONINFO resource data entry");
  return pe::ReadResourceData(file, area.Start + language->Offset);
}

Result<std::string> versionResource(const io::Source& file, const pe::Headers& headers) {
  const Area area = TRY(findResourceArea(file, headers));
  const pe::Extent data = TRY(findVersionResource(file, area));
  const auto offset = offsetInFile(file, headers, data.RVA);
  if (!offset || !file.Contains(*offset, data.Size)) return Error("VERSIONINFO resource data is outside PE file");
  return file.Bytes(*offset, std::min(data.Size, MaxVersionInfoSize));
}

Result<std::string> resourceVersion(const io::Source& file, const pe::Headers& headers) {
  return ParseVersionInfo(TRY(versionResource(file, headers)));
}

}  // namespace

Result<std::string> Read(const io::Source& file) {
  const pe::Headers headers = TRY(pe::ReadHeaders(file));
  auto declared = resourceVersion(file, headers);
  const calendar::Civil linked = calendar::Time{.UnixSeconds = headers.File.LinkTime}.ToCivil();
  if (declared || linked.Year < FirstLinkYear || linked.Year > LastLinkYear) return declared;
  return fmt::format("v{:04}{:02}{:02}", linked.Year, linked.Month, linked.Day);
}

Result<std::string> ReadString(const io::Source& file, std::string_view key) {
  const pe::Headers headers = TRY(pe::ReadHeaders(file));
  return ParseVersionString(TRY(versionResource(file, headers)), key);
}

}  // namespace velqor::peversion

#include "ui/branding/icon_resource.h"

#include <algorithm>
#include <vector>

#include "base/pe/resources.h"
#include "engine/decode.h"
#include "ui/branding/dib.h"

namespace velqor::ui::branding {
namespace {

constexpr size_t GroupHeaderSize = 6;
constexpr size_t GroupEntrySize = 14;
constexpr size_t MaxGroupEntries = 64;
constexpr uint16_t GroupOfIcons = 1;

struct GroupEntry {
  uint16_t ImageID = 0;
  int DeclaredArea = 0;
};

int declaredSide(char byte) { return byte == 0 ? 256 : static_cast<uint8_t>(byte); }

Result<std::vector<GroupEntry>> parseGroup(std::string_view group) {
  if (group.size() < GroupHeaderSize || io::U16(group, 2) != GroupOfIcons) return Errorf("invalid icon group");
  const size_t count = io::U16(group, 4);
  if (count == 0 || count > MaxGroupEntries || group.size() < GroupHeaderSize + count * GroupEntrySize) {
    return Errorf("invalid icon group entries");
  }
  std::vector<GroupEntry> entries;
  for (size_t i = 0; i < count; ++i) {
    const std::string_view entry = group.substr(GroupHeaderSize + i * GroupEntrySize);
    entries.push_back({io::U16(entry, 12), declaredSide(entry[0]) * declaredSide(entry[1])});
  }
  return entries;
}

Result<engine::Image> readImage(const io::Source& executable, const pe::Headers& headers, uint16_t id) {
  const std::string bytes = TRY(pe::FindResource(executable, headers, pe::ResourceIcon, id));
  if (auto image = engine::DecodePNG(bytes, {.Side = MaxIconSide})) return image;
  return DecodeDIB(bytes);
}

}  // namespace

Result<engine::Image> ExtractExecutableIcon(const io::Source& executable) {
  const pe::Headers headers = TRY(pe::ReadHeaders(executable));
  if (headers.Optional.Resources().RVA == 0) return Errorf("PE has no resource directory");
  const std::string group = TRY(pe::FindResource(executable, headers, pe::ResourceIconGroup), "find icon group");
  const std::vector<GroupEntry> entries = TRY(parseGroup(group));

  engine::Image best;
  int bestScore = 0;
  for (const GroupEntry& entry : entries) {
    auto image = readImage(executable, headers, entry.ImageID);
    const int score = image ? std::max(image->Width() * image->Height(), entry.DeclaredArea) : 0;
    if (score <= bestScore) continue;
    best = *std::move(image);
    bestScore = score;
  }
  if (best.Empty()) return Errorf("icon group contains no decodable images");
  return best;
}

}  // namespace velqor::ui::branding

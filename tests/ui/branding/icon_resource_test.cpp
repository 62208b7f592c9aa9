#include "ui/branding/icon_resource.h"

#include <gtest/gtest.h>

#include "support/images/images.h"
#include "support/matchers.h"
#include "ui/branding/icon_bytes.h"

namespace velqor::ui::branding {
namespace {

using namespace support;

struct IconEntry {
  uint8_t DeclaredSide;
  std::string Bytes;
};

constexpr uint32_t TableRVA = 0x1000;
constexpr uint32_t Subdirectory = 0x80000000;

// The headers of a program whose one section is its resource table.
std::string programWith(const std::string& table) {
  constexpr uint32_t TableOffset = 512;
  const uint32_t size = static_cast<uint32_t>(table.size());
  std::string file = "MZ" + std::string(58, '\0') + Words({64, 0x4550, 0x0001'014C, 0, 0, 0, 0x0002'00E0, 0x10B});
  file += std::string(88, '\0') + Words({16, 0, 0, 0, 0, TableRVA, size}) + std::string(13 * 8, '\0');
  file += Words({0, 0, size, TableRVA, size, TableOffset});
  file.resize(TableOffset);
  return file + table;
}

std::string directory(uint32_t entries) { return Words({0, 0, 0, entries << 16}); }

// The group is resource 0 of its type, and the images are numbered from 1.
std::string programWithIcon(const std::vector<IconEntry>& entries) {
  const uint32_t count = static_cast<uint32_t>(entries.size());
  std::vector<std::string> resources{Words({0x0001'0000, count}).substr(0, 6)};
  for (const auto& [side, bytes] : entries) {
    resources[0] += Words({side * 0x101u, 0, 0, static_cast<uint32_t>(resources.size())}).substr(0, 14);
    resources.push_back(bytes);
  }
  std::string names = directory(2) + Words({3, Subdirectory | 56, 14, Subdirectory | 32}) + directory(1);
  std::string languages;
  for (uint32_t id = 0; id <= count; ++id) {
    const uint32_t offset = 72 + 8 * count + static_cast<uint32_t>(languages.size());
    const uint32_t size = static_cast<uint32_t>(resources[id].size());
    names += Words({id, Subdirectory | offset}) + (id == 0 ? directory(count) : "");
    languages += directory(1) + Words({0, offset + 24, TableRVA + offset + 40, size, 0, 0}) + resources[id];
  }
  return programWith(names + languages);
}

Result<engine::Size> chosen(const std::vector<IconEntry>& entries) {
  const std::string program = programWithIcon(entries);
  const engine::Image image = TRY(ExtractExecutableIcon(io::MemorySource(program)));
  return image.Extent();
}

std::string png(int width, int height) { return EncodePNG(SolidImage({width, height}, engine::White)); }

TEST(IconResource, PicksTheLargestImageThatDecodes) {
  using engine::Size;
  EXPECT_THAT(chosen({{16, png(16, 16)}, {16, png(48, 48)}, {32, png(32, 32)}}), Gives(Size{48, 48}));
  EXPECT_THAT(chosen({{48, png(48, 48)}, {0, png(32, 32)}}), Gives(Size{32, 32}));
  EXPECT_THAT(chosen({{1, png(8, 2)}, {1, png(2, 8)}}), Gives(Size{8, 2}));
  EXPECT_THAT(chosen({{0, "junk"}, {0, png(4097, 1)}, {2, DIB({}, Words({1, 2, 0}))}}), Gives(Size{2, 1}));
}

TEST(IconResource, FailsWithoutAUsableImage) {
  EXPECT_THAT(chosen({{16, "junk"}}), FailsWith("icon group contains no decodable images"));
  EXPECT_THAT(chosen(std::vector<IconEntry>(65, {1, png(1, 1)})), FailsWith("invalid icon group entries"));
  EXPECT_THAT(ExtractExecutableIcon(io::MemorySource(programWith(directory(5000) + std::string(5000 * 8, 0)))),
              FailsWith("find icon group: invalid resource entry count"));
}

}  // namespace
}  // namespace velqor::ui::branding

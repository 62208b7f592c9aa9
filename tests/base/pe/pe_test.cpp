#include "base/pe/resources.h"
#include "support/damage.h"
#include "support/matchers.h"
#include "support/modules.h"

namespace velqor::pe {
namespace {

using namespace support;
using testing::HasSubstr;

Result<Headers> headersOf(std::string_view file) { return ReadHeaders(io::MemorySource(file)); }

Result<std::string> resourceOf(std::string_view file, uint32_t type, std::optional<uint32_t> id = {}) {
  return FindResource(io::MemorySource(file), TRY(headersOf(file)), type, id);
}

TEST(Headers, ReadsBothFormsOfImage) {
  const Headers dll = Must(headersOf(Fixture("amd64.qvp")));
  EXPECT_EQ(dll.File.Machine, MachineAMD64);
  EXPECT_EQ(dll.File.LinkTime, 1'709'208'000u);
  EXPECT_TRUE(dll.File.Characteristics & FileDLL);
  EXPECT_GT(dll.Optional.ImageBase, UINT32_MAX);
  EXPECT_NE(dll.Optional.Exports().RVA, 0u);

  const Headers game = Must(headersOf(Fixture("orvik.exe")));
  EXPECT_EQ(game.Optional.Magic, MagicPE32);
  EXPECT_EQ(game.Optional.ImageBase, 0x400000u);
  EXPECT_EQ(game.Optional.Subsystem, SubsystemGUI);
}

TEST(Headers, RefusesDamagedOnes) {
  const std::string file = Fixture("abi3.qvp");
  const size_t fileHeader = io::U32(file, 60) + SignatureSize;
  const size_t optional = fileHeader + FileHeaderSize;
  const std::pair<std::string, std::string> cases[]{
      {"MZ", "read DOS header: unexpected EOF"},
      {Replaced(file, "MZ", "ZM"), "not a PE file"},
      {Overwritten(file, 60, 0xFFFF'FFFEu), "invalid PE signature"},
      {Overwritten(file, fileHeader + 2, uint16_t{65535}), "too many PE sections (65535)"},
      {Overwritten(file, fileHeader + 2, uint16_t{500}), "read PE section header: unexpected EOF"},
      {Overwritten(file, fileHeader + 16, uint16_t{95}), "truncated PE optional header"},
      {Overwritten(file, optional, uint16_t{0x107}), "unknown PE optional header magic 0x107"},
      // Times eight, this count is 128 again in 32 bits.
      {Overwritten(file, optional + 92, 0x2000'0010u), "invalid number of PE data directories"},
  };
  for (const auto& [damaged, error] : cases) EXPECT_THAT(headersOf(damaged), FailsWith(error));
}

TEST(Headers, MapsOnlyRangesThatOneSectionHolds) {
  const Headers headers{.Sections = {{.VirtualSize = 0x10, .RVA = 0x1000, .RawSize = 0x200, .RawOffset = 0x400},
                                     {.VirtualSize = 0x2000, .RVA = 0xFFFF'F000, .RawOffset = 0xFFFF'FF00}}};
  EXPECT_EQ(headers.FileOffset(0x11FC, 4), 0x5FCu);
  EXPECT_EQ(headers.FileOffset(0x11FD, 4), std::nullopt);
  EXPECT_EQ(headers.FileOffset(0xFFF, 2), std::nullopt);
  EXPECT_EQ(headers.FileOffset(0xFFFF'FFFF, 2), 0x1'0000'0EFFu);
}

TEST(Resources, FindsAnIconThroughItsGroup) {
  const std::string game = Fixture("orvik.exe");
  const std::string group = Must(resourceOf(game, ResourceIconGroup));
  EXPECT_THAT(resourceOf(game, ResourceIcon, io::U16(group, 18)), Gives(testing::SizeIs(io::U32(group, 14))));
  EXPECT_THAT(resourceOf(game, ResourceIcon, 77), FailsWith("resource ID 77 not found"));
  EXPECT_THAT(resourceOf(Fixture("loader_bare.dll"), ResourceIcon), FailsWith("PE has no resource directory"));
}

TEST(Resources, RefusesDamagedDirectories) {
  const std::string file = Fixture("loader.dll");
  const Headers headers = Must(headersOf(file));
  const size_t root = *headers.FileOffset(headers.Optional.Resources().RVA, 1);
  const size_t dataEntry = root + 3 * 24;
  const std::pair<std::string, std::string> cases[]{
      {Overwritten(file, root + 14, uint16_t{0}), "invalid resource entry count"},
      {Overwritten(file, root + 14, uint16_t{5000}), "is outside PE sections"},
      {Overwritten(file, root + 20, 24u), "resource entry is not a directory"},
      {Overwritten(file, dataEntry + 4, 0x400'0001u), "invalid resource data size"},
      {Overwritten(file, dataEntry + 4, 0x400'0000u), "is outside PE sections"},
  };
  for (const auto& [damaged, error] : cases) {
    EXPECT_THAT(resourceOf(damaged, ResourceVersion), FailsWith(HasSubstr(error)));
  }
  ForEachDamage(file, [](const std::string& damaged) { Ignore(resourceOf(damaged, ResourceVersion)); });
}

}  // namespace
}  // namespace velqor::pe

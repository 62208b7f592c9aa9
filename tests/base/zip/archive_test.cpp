#include "base/zip/archive.h"

#include "support/matchers.h"
#include "support/zip_builder.h"

namespace velqor::zip {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::FieldsAre;

Result<Archive> open(std::string_view bytes) { return Archive::Open(std::make_unique<io::MemorySource>(bytes)); }

Result<std::string> content(Archive& archive, size_t index) {
  return io::ReadAll(*TRY(archive.OpenEntry(archive.Entries().at(index))), io::MiB);
}

TEST(Zip, ListsWhatTheDirectoryClaims) {
  const std::string bytes = MakeZip({{.Name = "../ü", .Bytes = "abc"},
                                     {.Name = "../ü", .Flags = ZipEncrypted},
                                     {.Name = "a/"},
                                     {.Name = "dos", .DOSAttributes = 0x10},
                                     {.Name = "link", .Kind = ZipKind::Link},
                                     {.Name = "pipe", .Kind = ZipKind::Pipe, .ClaimedSize = 4'000'000'000}});
  EXPECT_THAT(Must(open(bytes)).Entries(),
              ElementsAre(FieldsAre(0, "../ü", Kind::File, false, 3), FieldsAre(1, "../ü", Kind::File, true, 0),
                          FieldsAre(2, "a/", Kind::Folder, false, 0), FieldsAre(3, "dos", Kind::Folder, false, 0),
                          FieldsAre(4, "link", Kind::SymbolicLink, false, 0),
                          FieldsAre(5, "pipe", Kind::Other, false, 4'000'000'000)));
}

TEST(Zip, StreamsEntriesAndNoticesDamage) {
  const std::string large(200'000, 'x');
  const std::string bytes = MakeZip({{.Name = "deflated", .Bytes = large},
                                     {.Name = "stored", .Bytes = "abc", .Deflate = false},
                                     {.Name = "damaged", .Bytes = "abc", .ClaimedCRC = 1}});
  Archive archive = Must(open(bytes));
  EXPECT_THAT(content(archive, 0), Gives(large));
  EXPECT_THAT(content(archive, 1), Gives("abc"));
  EXPECT_THAT(content(archive, 2), FailsWith("zip: CRC error"));

  EXPECT_FALSE(open(""));
  EXPECT_FALSE(open(std::string_view(bytes).substr(0, bytes.size() - 1)));
}

}  // namespace
}  // namespace velqor::zip

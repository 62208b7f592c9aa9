#include "base/io/buffered.h"

#include "support/matchers.h"

namespace velqor::io {
namespace {

using namespace support;

TEST(Buffered, GivesTheSameBytesAcrossBlocksAndAfterTheyWereDropped) {
  std::string bytes;
  for (int i = 0; bytes.size() < 200 * KiB; ++i) bytes += std::to_string(i);
  const auto source = Buffered(std::make_unique<MemorySource>(bytes));

  for (const size_t count : {1, 5'000, 20'000}) {
    for (size_t offset = 0; offset + count <= bytes.size(); offset += 7'001) {
      ASSERT_THAT(source->Bytes(offset, count), Gives(bytes.substr(offset, count)));
    }
  }
  char last[3];
  EXPECT_THAT(source->ReadAt(bytes.size() - 3, last), Succeeds());
  EXPECT_THAT(source->ReadAt(bytes.size() - 2, last), FailsAs(ErrUnexpectedEnd));
}

}  // namespace
}  // namespace velqor::io

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/decode.h"
#include "support/images/images.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::engine {
namespace {

using namespace support;

int largeBlocksLeft = 0;

void* scarceMalloc(size_t size) { return size > 100'000 && largeBlocksLeft-- <= 0 ? nullptr : std::calloc(1, size); }

TEST(Decode, RunningOutOfMemoryAtAnyPointIsAnError) {
  const Image picture = SolidImage({600, 600}, White);
  for (const std::string& file : {EncodePNG(picture), EncodeJPEG(picture)}) {
    const ImportHook hook("malloc", scarceMalloc);
    const auto decodeWith = [&](int largeBlocks) {
      largeBlocksLeft = largeBlocks;
      return DecodeImage(io::MemorySource(file));
    };
    int needed = 0;
    while (needed < 20 && !decodeWith(needed)) ++needed;
    EXPECT_GT(needed, 1);
    EXPECT_EQ(Must(decodeWith(needed)).At(599, 599), White);
  }
}

}  // namespace
}  // namespace velqor::engine

#include "engine/decode.h"

#include <gtest/gtest.h>

#include <random>

#include "support/images/images.h"
#include "support/matchers.h"

namespace velqor::engine {
namespace {

using namespace support;
using testing::HasSubstr;

// The decoder does not look at checksums, so the header may simply be overwritten.
std::string claiming(std::string png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[19 - i] = static_cast<char>(width >> 8 * i);
    png[23 - i] = static_cast<char>(height >> 8 * i);
  }
  return png;
}

TEST(Decode, ReadsPNGAndJPEG) {
  // Noise makes the file longer than one block of reading ahead.
  Image noise({200, 150});
  std::minstd_rand random;
  for (Pixel& pixel : noise.Pixels()) pixel = ToPixel(ToColor(0xFF000000 | random()));
  noise.Set(3, 1, {200, 100, 50, 77});
  EXPECT_EQ(Must(DecodePNG(EncodePNG(noise))), noise);

  const std::string jpeg = EncodeJPEG(SolidImage({20, 10}, {200, 100, 50}));
  const Image photo = Must(DecodeImage(io::MemorySource(jpeg)));
  EXPECT_EQ(photo.Extent(), (Size{20, 10}));
  EXPECT_NEAR(photo.At(5, 5).R, 200, 2);
  EXPECT_NEAR(photo.At(5, 5).B, 50, 2);
  EXPECT_THAT(DecodePNG(jpeg), FailsWith("not a PNG file"));
}

TEST(Decode, RefusesBrokenAndOversizedFiles) {
  const std::string png = EncodePNG(SolidImage({600, 600}, White));
  EXPECT_FALSE(DecodeImage(io::MemorySource("")));
  EXPECT_FALSE(DecodePNG(png.substr(0, png.size() / 2)));
  EXPECT_THAT(DecodePNG(claiming(png, 8001, 8000)), FailsWith("image of 8001 by 8000 pixels is too large"));
  EXPECT_THAT(DecodePNG(png, {.Side = 599}), FailsWith(HasSubstr("too large")));
  EXPECT_TRUE(DecodePNG(png, {.Side = 600}));

  // One pixel, with data that inflates to more than a megabyte.
  EXPECT_FALSE(DecodePNG(claiming(png, 1, 1)));
}

}  // namespace
}  // namespace velqor::engine

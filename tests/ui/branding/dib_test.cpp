#include "ui/branding/dib.h"

#include <gtest/gtest.h>

#include "support/images/images.h"
#include "support/matchers.h"
#include "ui/branding/icon_bytes.h"

namespace velqor::ui::branding {
namespace {

using engine::Black;
using engine::Color;
using engine::Transparent;

constexpr Color Red{255, 0, 0};
constexpr Color Blue{0, 0, 255};

TEST(DIB, DecodesEveryPixelFormat) {
  const std::string redAndBlue = Words({0xFF0000, 0x0000FF});
  const struct {
    const char* Name;
    std::string Bytes;
    std::vector<Color> Expected;
  } cases[] = {
      {"1 bit", DIB({.Depth = 1}, redAndBlue + Words({0x80, 0})), {Blue, Red}},
      {"4 bits", DIB({.Depth = 4}, redAndBlue + std::string(14 * 4, '\0') + Words({0x01, 0})), {Red, Blue}},
      {"beyond the palette", DIB({.Depth = 8, .Colors = 2}, redAndBlue + Words({0x0901, 0})), {Blue, Black}},
      {"5-5-5", DIB({.Depth = 16}, Words({0x0010'7C00, 0})), {Red, {0, 0, 132}}},
      {"5-6-5", DIB({.Depth = 16, .Compression = 3}, Words({0xF800, 0x07E0, 0, 0x041F'F800, 0})), {Red, {0, 130, 0}}},
      {"24 bits", DIB({.Depth = 24}, Words({0xFF'010203, 0, 0})), {{1, 2, 3}, Blue}},
      {"no alpha, masked", DIB({}, Words({0xFF0000, 0x0000FF, 0x40})), {Red, Transparent}},
      {"alpha", DIB({}, Words({0x80FF0000, 0xFF0000FF, 0})), {{255, 0, 0, 128}, Blue}},
      {"masks in the header",
       DIB({.Compression = 3, .Size = 52}, Words({0xFF, 0, 0xFFFFFF00, 0xFF, 0xFFFFFF00, 0})),
       {Red, Blue}},
      {"bottom-up", DIB({.Width = 1, .Height = 4}, redAndBlue + Words({0x80, 0})), {Blue, Transparent}},
      {"top-down", DIB({.Width = 1, .Height = -4}, redAndBlue + Words({0, 0})), {Red, Blue}},
  };
  for (const auto& [name, bytes, expected] : cases) {
    const engine::Image image = support::Must(DecodeDIB(bytes));
    std::vector<Color> colors;
    for (const engine::Pixel pixel : image.Pixels()) colors.push_back(engine::ToColor(pixel));
    EXPECT_EQ(colors, expected) << name;
  }
}

TEST(DIB, RefusesWhatIsMalformed) {
  const std::pair<std::string, const char*> cases[] = {
      {"short", "icon DIB is too small"},
      {DIB({.Size = 41}, ""), "invalid icon DIB header"},
      {DIB({.Width = -1}, ""), "invalid icon DIB dimensions"},
      {DIB({.Height = 1}, ""), "icon DIB dimensions out of range"},
      {DIB({.Height = INT32_MIN}, ""), "icon DIB dimensions out of range"},
      {DIB({.Width = 4097}, ""), "icon DIB dimensions out of range"},
      {DIB({.Depth = 2}, ""), "unsupported icon DIB bit depth"},
      {DIB({.Compression = 1}, ""), "unsupported icon DIB compression"},
      {DIB({.Compression = 3}, Words({1, 2})), "icon DIB has no color masks"},
      {DIB({.Depth = 8, .Colors = 0x40000000}, ""), "invalid icon DIB palette"},
      {DIB({.Depth = 1}, Words({1})), "invalid icon DIB palette"},
      {DIB({}, Words({1, 2})), "truncated icon DIB pixels"},
  };
  for (const auto& [bytes, error] : cases) EXPECT_THAT(DecodeDIB(bytes), support::FailsWith(error));
}

}  // namespace
}  // namespace velqor::ui::branding

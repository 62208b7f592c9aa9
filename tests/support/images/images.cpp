#include "support/images/images.h"

#include <fmt/format.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/locations.h"

namespace velqor::engine {

void PrintTo(Color color, std::ostream* out) {
  *out << fmt::format("rgba({}, {}, {}, {})", color.R, color.G, color.B, color.A);
}
void PrintTo(Point point, std::ostream* out) { *out << fmt::format("({}, {})", point.X, point.Y); }
void PrintTo(Size size, std::ostream* out) { *out << fmt::format("{} by {}", size.Width, size.Height); }
void PrintTo(Rect rect, std::ostream* out) {
  *out << fmt::format("({}, {}) to ({}, {})", rect.Left, rect.Top, rect.Right, rect.Bottom);
}
void PrintTo(const Image& image, std::ostream* out) {
  *out << fmt::format("an image of {} by {}", image.Width(), image.Height());
}

}  // namespace velqor::engine

namespace velqor::support {
namespace {

constexpr int Channels = sizeof(engine::Color);

std::vector<engine::Color> colorsOf(const engine::Image& image) {
  std::vector<engine::Color> colors(image.Pixels().size());
  std::ranges::transform(image.Pixels(), colors.begin(), engine::ToColor);
  return colors;
}

void appendTo(void* text, void* bytes, int size) {
  static_cast<std::string*>(text)->append(static_cast<const char*>(bytes), static_cast<size_t>(size));
}

}  // namespace

engine::Image SolidImage(engine::Size size, engine::Color color) {
  engine::Image image(size);
  std::ranges::fill(image.Pixels(), engine::ToPixel(color));
  return image;
}

std::string EncodePNG(const engine::Image& image) {
  std::string file;
  stbi_write_png_to_func(appendTo, &file, image.Width(), image.Height(), Channels, colorsOf(image).data(), 0);
  return file;
}

std::string EncodeJPEG(const engine::Image& image) {
  std::string file;
  stbi_write_jpg_to_func(appendTo, &file, image.Width(), image.Height(), Channels, colorsOf(image).data(), 95);
  return file;
}

void SavePNG(const engine::Image& image, std::string_view name) {
  const auto folder = std::filesystem::path(BuildDir) / "pictures";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / fmt::format("{}.png", name), std::ios::binary) << EncodePNG(image);
}

}  // namespace velqor::support

#include "ui/branding/artwork.h"

#include <algorithm>

#include "engine/canvas.h"
#include "engine/decode.h"

namespace velqor::ui::branding {

extern const std::string_view EmblemPNG;

namespace {

using engine::Color;
using engine::Image;

constexpr Color RacingTint{238, 131, 121};
constexpr Color OtherTint{112, 192, 250};
constexpr int BrightestUntinted = 70;

const Image& emblem() {
  static const Image decoded = TrimTransparent(engine::DecodePNG(EmblemPNG).value_or(Image()));
  return decoded;
}

}  // namespace

Image Icon(int size) { return Resize(emblem(), size); }

Image BuiltinAvatar(std::string_view id, int size) {
  Image avatar = Icon(size);
  if (id.empty() || id == "builtin:velqor") return avatar;
  const Color tint = id == "builtin:racing" ? RacingTint : OtherTint;
  for (engine::Pixel& pixel : avatar.Pixels()) pixel = engine::ToPixel(Tinted(engine::ToColor(pixel), tint));
  return avatar;
}

Color Tinted(Color color, Color tint) {
  const int brightness = std::max({color.R, color.G, color.B});
  if (brightness <= BrightestUntinted) return color;
  const auto dimmed = [brightness](int channel) { return static_cast<uint8_t>(channel * brightness / 255); };
  return {dimmed(tint.R), dimmed(tint.G), dimmed(tint.B), color.A};
}

Image Resize(const Image& image, int size) {
  size = std::max(size, 1);
  return image.Scaled({size, size}, engine::Filter::CatmullRom);
}

Image TrimTransparent(Image image) {
  const engine::Rect visible = image.PaintedArea();
  if (visible.Empty() || visible == image.Bounds()) return image;
  Image trimmed(visible.Extent());
  engine::Canvas(trimmed).DrawImage(image, {-visible.Left, -visible.Top});
  return trimmed;
}

}  // namespace velqor::ui::branding

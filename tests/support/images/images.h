#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "engine/image.h"

namespace velqor::engine {

void PrintTo(Color color, std::ostream* out);
void PrintTo(Point point, std::ostream* out);
void PrintTo(Size size, std::ostream* out);
void PrintTo(Rect rect, std::ostream* out);
void PrintTo(const Image& image, std::ostream* out);

}  // namespace velqor::engine

namespace velqor::support {

engine::Image SolidImage(engine::Size size, engine::Color color);

std::string EncodePNG(const engine::Image& image);
std::string EncodeJPEG(const engine::Image& image);

// Leaves the image as <name>.png in the build folder's "pictures", for a person to look at.
void SavePNG(const engine::Image& image, std::string_view name);

}  // namespace velqor::support

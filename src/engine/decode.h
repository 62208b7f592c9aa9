#pragma once

#include <cstdint>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "engine/image.h"

namespace velqor::engine {

// The largest picture that a caller accepts. It is checked against the header, before any pixel is decoded.
struct ImageLimits {
  int Side = INT32_MAX;
  int64_t Pixels = 64'000'000;
};

// Decodes a PNG or JPEG file. Running out of memory is an error like any other.
Result<Image> DecodeImage(const io::Source& source, ImageLimits limits = {});

// Like DecodeImage, for PNG alone.
Result<Image> DecodePNG(std::string_view bytes, ImageLimits limits = {});

}  // namespace velqor::engine

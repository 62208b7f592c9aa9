#include "engine/decode.h"
#include "fuzz.h"

namespace velqor {

// PNG and JPEG, as in icons and covers. Larger pictures take the same paths, only longer.
void fuzz::Try(std::string_view input) {
  constexpr engine::ImageLimits Limits{.Pixels = 256 * 256};
  const auto image = engine::DecodeImage(io::MemorySource(input), Limits);
  if (image) Require(!image->Empty() && int64_t{image->Width()} * image->Height() <= Limits.Pixels);
}

}  // namespace velqor

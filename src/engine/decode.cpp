#include "engine/decode.h"

#include <stb_image.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace velqor::engine {
namespace {

constexpr NamedError ErrUndecodable{"image cannot be decoded"};
constexpr std::string_view PNGSignature = "\x89PNG\r\n\x1A\n";

// The decoder inflates a PNG's data for as long as there is any, however small the picture; this stops it.
thread_local uint64_t bufferLimit = 0;

// Feeds a source to the decoder from its start. A failed read looks like the end.
class Feed {
 public:
  explicit Feed(const io::Source& source) : source_(source) {}

  static const stbi_io_callbacks Callbacks;

 private:
  // The decoder asks for 128 bytes at a time, too few to go to the disk for.
  static constexpr uint64_t ReadAhead = 64 * io::KiB;

  uint64_t left() const { return source_.Size() - position_; }
  void advance(int count) { position_ += std::min<uint64_t>(static_cast<unsigned>(count), left()); }

  int read(char* buffer, int size) {
    int done = 0;
    while (done < size && refill()) {
      const size_t offset = static_cast<size_t>(position_ - blockStart_);
      const int count = static_cast<int>(block_.copy(buffer + done, static_cast<size_t>(size - done), offset));
      done += count;
      advance(count);
    }
    return done;
  }

  bool refill() {
    if (position_ - blockStart_ < block_.size()) return true;
    blockStart_ = position_;
    block_ = source_.Bytes(position_, std::min(ReadAhead, left())).value_or("");
    if (block_.empty()) position_ = source_.Size();
    return !block_.empty();
  }

  const io::Source& source_;
  uint64_t position_ = 0;
  uint64_t blockStart_ = 0;
  std::string block_;
};

const stbi_io_callbacks Feed::Callbacks{
    .read = [](void* feed, char* buffer, int size) { return static_cast<Feed*>(feed)->read(buffer, size); },
    .skip = [](void* feed, int count) { static_cast<Feed*>(feed)->advance(count); },
    .eof = [](void* feed) -> int { return static_cast<Feed*>(feed)->left() == 0; },
};

Result<Size> measure(const io::Source& source) {
  Feed feed(source);
  Size size;
  if (!stbi_info_from_callbacks(&Feed::Callbacks, &feed, &size.Width, &size.Height, nullptr)) return ErrUndecodable;
  return size;
}

}  // namespace

extern "C" void* velqor_stbi_realloc(void* block, size_t size) {
  return size <= bufferLimit ? std::realloc(block, size) : nullptr;
}

Result<Image> DecodeImage(const io::Source& source, ImageLimits limits) {
  Size size = TRY(measure(source));
  const int64_t count = int64_t{size.Width} * size.Height;
  if (std::max(size.Width, size.Height) > limits.Side || count > limits.Pixels) {
    return Errorf("image of {} by {} pixels is too large", size.Width, size.Height);
  }
  // A pixel takes at most 8 bytes and its row's filter byte, and buffers grow by doubling.
  bufferLimit = 2 * (9 * static_cast<uint64_t>(count) + source.Size()) + io::MiB;

  Feed feed(source);
  void* decoded = stbi_load_from_callbacks(&Feed::Callbacks, &feed, &size.Width, &size.Height, nullptr, STBI_rgb_alpha);
  if (decoded == nullptr) return ErrUndecodable;
  Image image = Image::Adopt(static_cast<Pixel*>(decoded), size);
  for (Pixel& pixel : image.Pixels()) pixel = ToPixel(std::bit_cast<Color>(pixel));
  return image;
}

Result<Image> DecodePNG(std::string_view bytes, ImageLimits limits) {
  if (!bytes.starts_with(PNGSignature)) return Errorf("not a PNG file");
  return DecodeImage(io::MemorySource(bytes), limits);
}

}  // namespace velqor::engine

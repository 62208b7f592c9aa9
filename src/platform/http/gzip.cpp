#include "platform/http/gzip.h"

#include <zlib.h>

#include <array>

namespace velqor::http {
namespace {

class GzipReader final : public io::Reader {
 public:
  explicit GzipReader(std::unique_ptr<io::Reader> compressed) : compressed_(std::move(compressed)) {
    constexpr int GzipFraming = 16;
    inflateInit2(&stream_, GzipFraming + MAX_WBITS);
  }
  ~GzipReader() override { inflateEnd(&stream_); }

  Result<size_t> Read(std::span<char> buffer) override {
    stream_.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream_.avail_out = static_cast<uInt>(buffer.size());
    while (!finished_ && stream_.avail_out == buffer.size()) {
      if (stream_.avail_in == 0) TRY(refill());
      const int status = inflate(&stream_, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END)
        return Errorf("gzip: {}", stream_.msg ? stream_.msg : "invalid data");
      finished_ = status == Z_STREAM_END;
    }
    return buffer.size() - stream_.avail_out;
  }

 private:
  // The checksum comes last, so a stream that is whole never needs more input than there is.
  Status refill() {
    stream_.next_in = reinterpret_cast<Bytef*>(input_.data());
    stream_.avail_in = static_cast<uInt>(TRY(compressed_->Read(input_)));
    if (stream_.avail_in == 0) return io::ErrUnexpectedEnd;
    return {};
  }

  std::unique_ptr<io::Reader> compressed_;
  std::array<char, 32 * io::KiB> input_;
  z_stream stream_{};
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<io::Reader> ExpandGzip(std::unique_ptr<io::Reader> compressed) {
  return std::make_unique<GzipReader>(std::move(compressed));
}

}  // namespace velqor::http

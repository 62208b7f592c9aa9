#include "base/io/buffered.h"

#include <algorithm>
#include <array>

namespace velqor::io {
namespace {

constexpr uint64_t BlockSize = 8 * KiB;
constexpr size_t KeptBlocks = 8;

class BufferedSource final : public Source {
 public:
  explicit BufferedSource(std::unique_ptr<Source> source) : source_(std::move(source)) {}

  uint64_t Size() const override { return source_->Size(); }

  Status ReadAt(uint64_t offset, std::span<char> buffer) const override {
    if (!Contains(offset, buffer.size())) return ErrUnexpectedEnd;
    if (buffer.size() > BlockSize) return source_->ReadAt(offset, buffer);
    while (!buffer.empty()) {
      const std::string_view bytes = TRY(block(offset / BlockSize));
      const size_t copied = bytes.copy(buffer.data(), buffer.size(), offset % BlockSize);
      buffer = buffer.subspan(copied);
      offset += copied;
    }
    return {};
  }

 private:
  struct Block {
    uint64_t Number = UINT64_MAX;
    std::string Bytes;
  };

  Result<std::string_view> block(uint64_t number) const {
    if (const auto kept = std::ranges::find(blocks_, number, &Block::Number); kept != blocks_.end()) return kept->Bytes;
    const uint64_t start = number * BlockSize;
    std::string bytes = TRY(source_->Bytes(start, std::min(BlockSize, Size() - start)));
    Block& oldest = blocks_[loads_++ % KeptBlocks];
    oldest = {number, std::move(bytes)};
    return oldest.Bytes;
  }

  std::unique_ptr<Source> source_;
  mutable std::array<Block, KeptBlocks> blocks_;
  mutable size_t loads_ = 0;
};

}  // namespace

std::unique_ptr<Source> Buffered(std::unique_ptr<Source> source) {
  return std::make_unique<BufferedSource>(std::move(source));
}

}  // namespace velqor::io

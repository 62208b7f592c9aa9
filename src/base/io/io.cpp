#include "base/io/io.h"

#include <algorithm>
#include <memory>

namespace velqor::io {

Result<uint64_t> Copy(Reader& reader, const Sink& sink, uint64_t limit) {
  constexpr uint64_t PieceSize = 64 * KiB;
  const auto buffer = std::make_unique_for_overwrite<char[]>(PieceSize);
  uint64_t total = 0;
  while (total < limit) {
    const size_t count = TRY(reader.Read({buffer.get(), static_cast<size_t>(std::min(PieceSize, limit - total))}));
    if (count == 0) break;
    total += count;
    TRY(sink({buffer.get(), count}));
  }
  return total;
}

Result<std::string> ReadAll(Reader& reader, uint64_t limit) {
  std::string bytes;
  const auto append = [&](std::string_view piece) -> Status {
    bytes.append(piece);
    return {};
  };
  TRY(Copy(reader, append, limit));
  return bytes;
}

Result<std::string> Source::Bytes(uint64_t offset, uint64_t count) const {
  if (!Contains(offset, count)) return ErrUnexpectedEnd;
  if (count > MaxInMemory) return ErrTooLarge;
  std::string bytes(static_cast<size_t>(count), '\0');
  TRY(ReadAt(offset, bytes));
  return bytes;
}

Status MemorySource::ReadAt(uint64_t offset, std::span<char> buffer) const {
  if (!Contains(offset, buffer.size())) return ErrUnexpectedEnd;
  bytes_.copy(buffer.data(), buffer.size(), static_cast<size_t>(offset));
  return {};
}

}  // namespace velqor::io

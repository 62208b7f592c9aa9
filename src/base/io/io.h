#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/errors/result.h"

// Where bytes come from, for code that must not care whether that is a file, a connection or memory.
namespace velqor::io {

inline constexpr NamedError ErrUnexpectedEnd{"unexpected EOF"};

// Failures of the file system that callers tell apart, whatever the system's own wording.
inline constexpr NamedError ErrNotExist{"file does not exist"};
inline constexpr NamedError ErrExist{"file already exists"};
inline constexpr NamedError ErrPermission{"permission denied"};
inline constexpr NamedError ErrInUse{"file is in use"};  // another handle keeps it from being shared

inline constexpr uint64_t KiB = 1024;
inline constexpr uint64_t MiB = 1024 * KiB;
inline constexpr uint64_t GiB = 1024 * MiB;

// The most that is read into memory in one piece: the address space has only 2 GiB.
inline constexpr uint64_t MaxInMemory = 256 * MiB;
inline constexpr NamedError ErrTooLarge{"too large to read into memory"};

// A stream, read once from front to back.
class Reader {
 public:
  virtual ~Reader() = default;

  // Reads at least one byte into a buffer that is not empty and tells how many; 0 means the end.
  virtual Result<size_t> Read(std::span<char> buffer) = 0;
};

// Takes a stream piece by piece. A piece is valid only during the call; an error ends the stream.
using Sink = std::function<Status(std::string_view piece)>;

// Hands the stream to `sink` in pieces of at most 64 KiB until it ends or `limit` bytes have passed, and tells how many
// did. To notice a stream that is too long, ask for one byte more than is allowed.
Result<uint64_t> Copy(Reader& reader, const Sink& sink, uint64_t limit = UINT64_MAX);

// The stream's first `limit` bytes, or all of a shorter one.
Result<std::string> ReadAll(Reader& reader, uint64_t limit);

// Bytes of a fixed size, read at any position.
class Source {
 public:
  virtual ~Source() = default;

  virtual uint64_t Size() const = 0;

  // Fills the whole buffer, or fails with ErrUnexpectedEnd.
  virtual Status ReadAt(uint64_t offset, std::span<char> buffer) const = 0;

  // Like ReadAt. The range is checked before anything is allocated, so both numbers may come from outside.
  Result<std::string> Bytes(uint64_t offset, uint64_t count) const;

  bool Contains(uint64_t offset, uint64_t count) const { return offset <= Size() && count <= Size() - offset; }
};

// A Source over bytes that outlive it.
class MemorySource final : public Source {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

  uint64_t Size() const override { return bytes_.size(); }
  Status ReadAt(uint64_t offset, std::span<char> buffer) const override;

 private:
  std::string_view bytes_;
};

// The little-endian number at `offset`. The caller has checked that it lies within `bytes`.
template <std::unsigned_integral Number>
constexpr Number LittleEndian(std::string_view bytes, size_t offset) {
  Number value = 0;
  for (size_t i = 0; i < sizeof(Number); ++i) {
    value |= static_cast<Number>(Number{static_cast<uint8_t>(bytes[offset + i])} << (8 * i));
  }
  return value;
}
constexpr uint16_t U16(std::string_view bytes, size_t offset) { return LittleEndian<uint16_t>(bytes, offset); }
constexpr uint32_t U32(std::string_view bytes, size_t offset) { return LittleEndian<uint32_t>(bytes, offset); }

}  // namespace velqor::io

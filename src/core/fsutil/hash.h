#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"

// Hashes are SHA-256 digests, written as 64 lower-case hexadecimal digits.
namespace velqor::fsutil {

std::string HashBytes(std::string_view bytes);
Result<std::string> HashFile(std::string_view path);

// Whether the file can be read and has that hash, which may be written in either case.
bool HasHash(std::string_view path, std::string_view sha256);

struct Hashed {
  std::string SHA256;
  uint64_t Size = 0;
};

// Hashes a stream up to its end or `limit`, and on the way hands each piece to `sink`, when there is one.
Result<Hashed> HashStream(io::Reader& reader, const io::Sink& sink = {}, uint64_t limit = UINT64_MAX);

// Whether the text is written like a hash, in either case.
bool IsSHA256(std::string_view text);

}  // namespace velqor::fsutil

/*
 * Computes SHA-256 digests as hexadecimal text, either of bytes in memory or of a stream taken
 * piece by piece.
 */
#include "core/fsutil/hash.h"

#include <algorithm>

#include "base/encoding/encoding.h"
#include "base/text/text.h"
#include "platform/crypto/crypto.h"

namespace velqor::fsutil {

std::string HashBytes(std::string_view bytes) { return encoding::EncodeHex(crypto::SumSHA256(bytes)); }

Result<Hashed> HashStream(io::Reader& reader, const io::Sink& sink, uint64_t limit) {
  crypto::SHA256 hash;
  const auto take = [&](std::string_view piece) {
    hash.Update(piece);
    // The default sink is empty and must not be called, so success is answered in its place.
    return sink ? sink(piece) : Status{};
  };
  const uint64_t size = TRY(io::Copy(reader, take, limit));
  return Hashed{encoding::EncodeHex(hash.Finish()), size};
}

bool IsSHA256(std::string_view text) { return text.size() == 64 && std::ranges::all_of(text, text::IsHexDigit); }

}  // namespace velqor::fsutil

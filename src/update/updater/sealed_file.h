#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "platform/crypto/secrets.h"

// A cache file is sealed with a key that only the current Windows user can unwrap, and is bound to its own name:
//
//   "QVHC" | version | nonce | AES-256-GCM ciphertext | tag
namespace velqor::updater {

inline constexpr std::string_view SealMagic = "QVHC\x01";
inline constexpr uint64_t SealOverhead = SealMagic.size() + crypto::GCMNonceSize + crypto::GCMTagSize;
inline constexpr uint64_t MaxEnvelopeSize = 32 * io::MiB;
inline constexpr uint64_t MaxSealedSize = MaxEnvelopeSize + SealOverhead;

// The bytes of the file at `path` for that content, and back. The first seal makes the user's key.
Result<std::string> sealCache(std::string_view path, std::string_view envelope);
Result<std::string> openCache(std::string_view path, std::string_view sealed);

// A whole file of at most `limit` bytes. A link is refused.
Result<std::string> readRegularCacheFile(std::string_view path, uint64_t limit);

}  // namespace velqor::updater

#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"

// Hashes and signatures, by the system's own cryptography.
namespace velqor::crypto {

// A running SHA-256.
class SHA256 {
 public:
  SHA256();
  SHA256(const SHA256&) = delete;
  SHA256& operator=(const SHA256&) = delete;
  ~SHA256();

  void Update(std::string_view bytes);

  // The 32 bytes of the digest. Nothing may be added afterwards.
  std::string Finish();

 private:
  void* native_ = nullptr;
};

inline std::string SumSHA256(std::string_view bytes) {
  SHA256 hash;
  hash.Update(bytes);
  return hash.Finish();
}

// Both numbers are big-endian, without leading zeros.
struct RSAPublicKey {
  std::string Modulus;
  std::string Exponent;

  size_t Bits() const { return Modulus.empty() ? 0 : 8 * (Modulus.size() - 1) + std::bit_width<uint8_t>(Modulus[0]); }
  bool operator==(const RSAPublicKey&) const = default;
};

// From the DER of an X.509 SubjectPublicKeyInfo, and of a PKCS #1 RSAPublicKey.
Result<RSAPublicKey> ParsePKIXPublicKey(std::string_view der);
Result<RSAPublicKey> ParsePKCS1PublicKey(std::string_view der);

// Whether `signature` is the key's RSASSA-PKCS1-v1_5 signature of a SHA-256 digest.
[[nodiscard]] bool VerifyRSA(const RSAPublicKey& key, std::string_view digest, std::string_view signature);

}  // namespace velqor::crypto

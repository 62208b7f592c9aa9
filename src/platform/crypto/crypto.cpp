/*
 * Hashes with SHA-256 and checks RSA signatures through CNG, and reads DER public keys through
 * CryptoAPI. Both parsers yield the modulus and exponent as big-endian bytes, which VerifyRSA
 * packs into the blob that CNG imports. It takes a digest and not the message, so the caller
 * hashes first. A failed hash ends the process, while a bad key or signature comes back as an
 * error or false.
 */
#include "platform/crypto/crypto.h"

#include <windows.h>
// They need the declarations above.
#include <bcrypt.h>
#include <wincrypt.h>

#include <cstdlib>

#include "base/errors/defer.h"
#include "platform/crypto/cng.h"
#include "platform/win/handle.h"
#include "platform/win/win.h"

namespace velqor::crypto {
namespace {

using cng::BytesOf;
using cng::SizeOf;

constexpr size_t DigestSize = 32;

// Hashing fails only in a process that is out of memory or broken, and no digest is better than a wrong one.
void require(NTSTATUS status) {
  if (status < 0) std::abort();
}

// Decodes DER into the structure that Windows defines for it.
Result<win::LocalMemory> decodeDER(const char* structure, std::string_view der) {
  void* decoded = nullptr;
  DWORD size = 0;
  // The flag lets the system allocate the result with LocalAlloc, and LocalMemory takes it over
  // below.
  if (!CryptDecodeObjectEx(X509_ASN_ENCODING, structure, BytesOf(der), SizeOf(der), CRYPT_DECODE_ALLOC_FLAG, nullptr,
                           &decoded, &size)) {
    return win::LastError();
  }
  return win::LocalMemory(decoded);
}

std::string withoutLeadingZeros(std::string_view number) {
  // A number of nothing but zeros gives npos, which the minimum turns into the size, so substr
  // returns an empty string and does not throw.
  return std::string(number.substr(std::min(number.find_first_not_of('\0'), number.size())));
}

}  // namespace

void* cng::OpenProvider(const wchar_t* algorithm) {
  BCRYPT_ALG_HANDLE provider = nullptr;
  // The status is not needed: the handle stays null on failure, and then hashing aborts and
  // VerifyRSA returns false.
  BCryptOpenAlgorithmProvider(&provider, algorithm, nullptr, 0);
  return provider;
}

SHA256::SHA256() {
  // Opened on first use and shared by all hashes from then on.
  static void* const provider = cng::OpenProvider(BCRYPT_SHA256_ALGORITHM);
  require(BCryptCreateHash(provider, &native_, nullptr, 0, nullptr, 0, 0));
}

SHA256::~SHA256() { BCryptDestroyHash(native_); }

void SHA256::Update(std::string_view bytes) {
  // An empty view may hold a null pointer, and adds nothing to the digest anyway.
  if (!bytes.empty()) require(BCryptHashData(native_, BytesOf(bytes), SizeOf(bytes), 0));
}

std::string SHA256::Finish() {
  std::string digest(DigestSize, '\0');
  // The hash was not created as reusable, so it takes no more data after this.
  require(BCryptFinishHash(native_, BytesOf(digest), SizeOf(digest), 0));
  return digest;
}

Result<RSAPublicKey> ParsePKIXPublicKey(std::string_view der) {
  const auto decoded = TRY(decodeDER(X509_PUBLIC_KEY_INFO, der));
  const auto& info = *static_cast<const CERT_PUBLIC_KEY_INFO*>(decoded.get());
  if (!info.Algorithm.pszObjId || std::string_view(info.Algorithm.pszObjId) != szOID_RSA_RSA)
    return Error("not an RSA key");
  // The outer structure only names the algorithm and wraps a PKCS #1 key. The view points into
  // `decoded`, which outlives the call.
  return ParsePKCS1PublicKey({reinterpret_cast<const char*>(info.PublicKey.pbData), info.PublicKey.cbData});
}

Result<RSAPublicKey> ParsePKCS1PublicKey(std::string_view der) {
  const auto decoded = TRY(decodeDER(CNG_RSA_PUBLIC_KEY_BLOB, der));
  const auto* header = static_cast<const BCRYPT_RSAKEY_BLOB*>(decoded.get());
  // The numbers follow the header directly, the exponent before the modulus.
  const auto* numbers = reinterpret_cast<const char*>(header + 1);
  return RSAPublicKey{.Modulus = withoutLeadingZeros({numbers + header->cbPublicExp, header->cbModulus}),
                      .Exponent = withoutLeadingZeros({numbers, header->cbPublicExp})};
}

bool VerifyRSA(const RSAPublicKey& key, std::string_view digest, std::string_view signature) {
  // An RSA signature is as long as the modulus: 256 bytes for 2048 bits. A leading zero left on
  // the modulus would make it 257 and turn every valid signature away.
  if (signature.size() != key.Modulus.size() || digest.size() != DigestSize) return false;

  static void* const provider = cng::OpenProvider(BCRYPT_RSA_ALGORITHM);
  const BCRYPT_RSAKEY_BLOB header{
      BCRYPT_RSAPUBLIC_MAGIC, static_cast<ULONG>(key.Bits()), SizeOf(key.Exponent), SizeOf(key.Modulus), 0, 0};
  // Same layout as the parser reads: header, exponent, modulus.
  const std::string blob =
      std::string(reinterpret_cast<const char*>(&header), sizeof header) + key.Exponent + key.Modulus;
  BCRYPT_KEY_HANDLE imported = nullptr;
  if (BCryptImportKeyPair(provider, nullptr, BCRYPT_RSAPUBLIC_BLOB, &imported, BytesOf(blob), SizeOf(blob), 0) != 0)
    return false;
  // Set up only after a successful import, so there is a key to destroy on each way out from here.
  const Defer release([&] { BCryptDestroyKey(imported); });

  // Names the hash that the signature must have been made with; one over another hash does not
  // verify.
  BCRYPT_PKCS1_PADDING_INFO padding{BCRYPT_SHA256_ALGORITHM};
  return BCryptVerifySignature(imported, &padding, BytesOf(digest), SizeOf(digest), BytesOf(signature),
                               SizeOf(signature), BCRYPT_PAD_PKCS1) == 0;
}

}  // namespace velqor::crypto

#include "core/qvp/module_key.h"

#include <cstdio>
#include <cstdlib>

#include "base/buildinfo/buildinfo.h"
#include "base/encoding/encoding.h"
#include "base/io/io.h"

namespace velqor::qvp {
namespace {

constexpr size_t BlobHeaderSize = 20;
constexpr std::string_view BlobTypeAndVersion = "\x06\x02";

std::string writtenBytes(std::string_view source) {
  std::string bytes;
  for (size_t at = source.find("0x"); at != std::string_view::npos; at = source.find("0x", at)) {
    at += 2;
    if (const auto byte = encoding::DecodeHex(source.substr(at, 2))) {
      bytes += *byte;
      at += 2;
    }
  }
  return bytes;
}

std::string bigEndian(std::string_view littleEndian) {
  const std::string_view significant = littleEndian.substr(0, littleEndian.find_last_not_of('\0') + 1);
  return {significant.rbegin(), significant.rend()};
}

// The build makes the header from a key that it has checked, so a failure here is a broken build.
crypto::RSAPublicKey mustParsePublicKeyHeader(std::string_view header) {
  auto key = ParsePublicKeyHeader(header);
  if (!key) {
    std::fprintf(stderr, "parse embedded velqor public key: %s\n", key.error().Text().c_str());
    std::abort();
  }
  return *std::move(key);
}

}  // namespace

const crypto::RSAPublicKey& ModulePublicKey() {
  static const crypto::RSAPublicKey key = mustParsePublicKeyHeader(buildinfo::ModulePublicKeyHeader);
  return key;
}

Result<crypto::RSAPublicKey> ParsePublicKeyHeader(std::string_view header) {
  const std::string blob = writtenBytes(header);
  if (blob.size() < BlobHeaderSize) return Error("no CryptoAPI public key blob in header");
  if (!blob.starts_with(BlobTypeAndVersion)) return Error("not a PUBLICKEYBLOB");
  if (blob.substr(8, 4) != "RSA1") return Error("bad RSAPUBKEY magic");

  const uint32_t bits = io::U32(blob, 12);
  const std::string exponent = bigEndian(blob.substr(16, 4));
  const std::string modulus = blob.substr(BlobHeaderSize);
  if (bits == 0 || bits > uint64_t{8} * modulus.size() || exponent.empty()) return Error("invalid RSA public key blob");
  return crypto::RSAPublicKey{bigEndian(modulus), exponent};
}

}  // namespace velqor::qvp

#include "update/updatesig/keys.h"

#include <optional>

#include "base/buildinfo/buildinfo.h"
#include "base/encoding/encoding.h"
#include "base/text/text.h"

namespace velqor::updatesig {
namespace {

using encoding::Base64;

constexpr size_t MinKeyBits = 2048;
constexpr size_t MaxKeyBits = 4096;

Result<std::string> decodeAnyBase64(std::string_view text) {
  for (const Base64 form : {Base64::RawURL, Base64::RawStandard}) {
    if (auto bytes = encoding::DecodeBase64(text, form)) return bytes;
  }
  return encoding::DecodeBase64(text, Base64::Standard);
}

// The content of the first PEM block, whatever its label.
std::optional<std::string> firstPEMBlock(std::string_view pem) {
  const auto begin = text::Cut(pem, "-----BEGIN ");
  const auto label = begin ? text::Cut(begin->second, "-----") : std::nullopt;
  const auto body = label ? text::Cut(label->second, "-----END ") : std::nullopt;
  if (!body) return std::nullopt;
  auto content = encoding::DecodeBase64(text::Trim(body->first), Base64::Standard);
  return content ? std::optional(*std::move(content)) : std::nullopt;
}

Result<crypto::RSAPublicKey> parseRSAKey(std::string_view bytes) {
  if (auto key = crypto::ParsePKIXPublicKey(bytes)) return key;
  auto key = crypto::ParsePKCS1PublicKey(bytes);
  if (key) return key;
  const auto block = firstPEMBlock(bytes);
  return block ? parseRSAKey(*block) : key;
}

}  // namespace

Result<SigningKey> publicKeyFor(std::string_view purpose) {
  if (purpose == PatchPurpose) return parsePublicKey(buildinfo::PatchPublicKey, purpose, PatchKeyID);
  if (purpose == LauncherPurpose) return parsePublicKey(buildinfo::LauncherPublicKey, purpose, LauncherKeyID);
  return Errorf("unknown update signature purpose {}", text::Quote(purpose));
}

Result<SigningKey> parsePublicKey(std::string_view text, std::string_view purpose, std::string_view keyID) {
  if (text::IsBlank(text)) return Errorf("{} public key is not embedded", purpose);
  const std::string bytes = TRY(decodeAnyBase64(text::Trim(text)), "decode {} public key", purpose);
  crypto::RSAPublicKey key = TRY(parseRSAKey(bytes), "parse {} public key", purpose);
  if (key.Bits() < MinKeyBits || key.Bits() > MaxKeyBits) return Errorf("{} public key has invalid size", purpose);
  return SigningKey{std::move(key), std::string(keyID)};
}

}  // namespace velqor::updatesig

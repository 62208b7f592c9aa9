#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "platform/crypto/crypto.h"

namespace velqor::updatesig {

// What a key may sign: the patch catalog; or launcher builds and their release index.
inline constexpr std::string_view PatchPurpose = "patch";
inline constexpr std::string_view LauncherPurpose = "launcher";

inline constexpr std::string_view PatchKeyID = "zentrik-patch-2026-01";
inline constexpr std::string_view LauncherKeyID = "doeduus-rnzvlnkn-0155-32";

struct SigningKey {
  crypto::RSAPublicKey Key;
  std::string ID;
};

// The key that was built into the program for `purpose`.
Result<SigningKey> publicKeyFor(std::string_view purpose);

// Reads the base64 of an RSA key of 2048 to 4096 bits: a SubjectPublicKeyInfo, a PKCS #1 key, or PEM text holding one.
Result<SigningKey> parsePublicKey(std::string_view text, std::string_view purpose, std::string_view keyID);

}  // namespace velqor::updatesig

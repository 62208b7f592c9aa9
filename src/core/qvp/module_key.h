#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "platform/crypto/crypto.h"

namespace velqor::qvp {

// The built-in key with which patch modules are verified, parsed on first use.
const crypto::RSAPublicKey& ModulePublicKey();

// Reads a CryptoAPI PUBLICKEYBLOB from source text in which each of its bytes is written as "0x" and two digits.
Result<crypto::RSAPublicKey> ParsePublicKeyHeader(std::string_view header);

}  // namespace velqor::qvp

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "base/io/io.h"
#include "platform/crypto/crypto.h"

// A signed file is laid out as
//
//   body | release statement | "QVRS" trailer | signature of all that precedes it | "QVSG" trailer
//
// where only launcher builds have the statement and its trailer.
namespace velqor::qvp {

struct SignatureStatus {
  bool Present = false;
  bool Valid = false;
  uint8_t Algorithm = 0;
  int32_t Length = 0;
  std::string Problem;  // why a signature that is present is not valid

  bool operator==(const SignatureStatus&) const = default;
};

// A missing or bad signature is told by the status. Only an unreadable file or an empty key is an error. The
// file is hashed piece by piece, and not at all when it has no signature.
Result<SignatureStatus> VerifySignature(const io::Source& file, const crypto::RSAPublicKey& key);
Result<SignatureStatus> VerifySignedBytes(std::string_view file, const crypto::RSAPublicKey& key);
Result<SignatureStatus> VerifySignature(std::string_view path, const crypto::RSAPublicKey& key);

// With the key of patch modules.
Result<SignatureStatus> VerifyVelqorSignature(std::string_view path);

// Views into the bytes of a launcher build.
struct Release {
  std::string_view Body;
  std::string_view Statement;
};

// None of these verifies the signature, and a file without one is accepted.
Result<Release> SplitRelease(std::string_view file);
Result<std::string> ReadEmbeddedReleaseStatement(std::string_view path);
Result<std::string> HashReleaseBody(std::string_view path);

}  // namespace velqor::qvp

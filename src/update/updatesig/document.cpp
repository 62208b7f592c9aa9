#include "update/updatesig/document.h"

#include <algorithm>

#include "base/encoding/encoding.h"
#include "base/json/json.h"
#include "base/text/text.h"

namespace velqor::updatesig {
namespace {

constexpr std::string_view TrustedAlgorithm = "RS256";

// The parts of a document, still encoded.
struct Parts {
  std::string_view Header;
  std::string_view Payload;
  std::string_view Signature;
  std::string_view Signed;  // the first two, with the dot between them
};

struct Header {
  std::string Algorithm;
  std::string KeyID;
};

constexpr auto JSONMembers(json::For<Header>) {
  return std::tuple{json::Always("alg", &Header::Algorithm), json::Always("kid", &Header::KeyID)};
}

Result<Parts> split(std::string_view document) {
  if (std::ranges::count(document, '.') == 2) {
    const auto parts = text::Split(document, '.');
    if (std::ranges::none_of(parts, &std::string_view::empty)) {
      return Parts{parts[0], parts[1], parts[2], document.substr(0, document.rfind('.'))};
    }
  }
  return Error("malformed compact JWS");
}

Result<std::string> decode(std::string_view part) {
  const auto isFiller = [](char c) { return c == '=' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  if (std::ranges::any_of(part, isFiller)) return Error("invalid base64url");
  return encoding::DecodeBase64(part, encoding::Base64::RawURL);
}

Result<json::Value> parseClaims(std::string_view payload) {
  json::Value claims = TRY(json::Parse(payload), "parse JWS payload");
  if (claims.IsNull()) return Error("JWS payload must be an object");
  if (!claims.If<json::Value::Object>()) return Errorf("parse JWS payload: expected object, got {}", claims.TypeName());
  return claims;
}

}  // namespace

Result<json::Value> VerifyCompact(std::string_view document, std::string_view purpose) {
  const Parts parts = TRY(split(document));
  const std::string headerJSON = TRY(decode(parts.Header), "decode JWS header");
  const std::string payload = TRY(decode(parts.Payload), "decode JWS payload");
  const std::string signature = TRY(decode(parts.Signature), "decode JWS signature");

  const Header header = TRY(json::Unmarshal<Header>(headerJSON), "parse JWS header");
  const SigningKey trusted = TRY(publicKeyFor(purpose));
  if (header.Algorithm != TrustedAlgorithm || header.KeyID != trusted.ID) {
    return Error("JWS algorithm or key ID is not trusted");
  }
  if (!crypto::VerifyRSA(trusted.Key, crypto::SumSHA256(parts.Signed), signature)) {
    return Error("JWS signature is invalid");
  }
  return parseClaims(payload);
}

}  // namespace velqor::updatesig

#include "platform/crypto/crypto.h"

#include "base/encoding/encoding.h"
#include "platform/crypto/secrets.h"
#include "support/matchers.h"

namespace velqor::crypto {
namespace {

using namespace support;

std::string fromBase64(std::string_view text) { return Must(encoding::DecodeBase64(text, encoding::Base64::Standard)); }
std::string fromHex(std::string_view text) { return Must(encoding::DecodeHex(text)); }

// A key and its signature of "abc", both made by openssl.
constexpr std::string_view PublicKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAkGlHbvUS+S1rsr68hBxw9uFxvTwnPms7oTvsq/+w0P5BJCkjzkLtVPxb"
    "0+tj8JUH1BYG5MBiyrvHq7TKEldxG4VW+/lxWpRKfqdR4GyzqMxgcy7LGAsqj1bBonnl2yU7tfuBQ6riU06yjXntOPXOfTkWvE48"
    "Ca8lqjySY+CcIfCSbJZFh8MI0I2EQcCvok0E25kmI325vwDBDAi9O0kJT14YwJ4oRYKlQES15lfvDnKvpwAhDn56X8X+iK64uzt+"
    "AvE2tSLSoXwywwdP+WP7czF/ao+HILZMcOb68BNhlWUwExymA6AltW58QJZPGnjwx/8BgIKxw1CrWB9gR8tWYQIDAQAB";
constexpr std::string_view Signature =
    "YVLXvOFUAWaOFlWHQ2ckzHcgQ2DZbrxHY3A8LTak24L/IBkAd3VyPN07klyUsdyNYm49BMk7IuUgraVWQO9liSes3i8qEWCqjbUN"
    "wghoXiDt70EhrKaVU2yFVPLQ3YAtUxYSaDbsf93AvP1e8gtOMqiYEdXzUfxeb7FSxABFHoU+oYX8FDkgO6qvOJwHDgRg2hLJdvjq"
    "dDBG5defkLhPK367ibhL+XnIsMhM8wl0P2W+WA4EmXnJSnDsYNCtE2tjEg/rnCSkGjg81qpie/XNj+DYJCyJIMncxxYL1slZ+XLW"
    "25+DjIo+pRBzsUaQ9Th+fOK7K5Oc2v/BDxx36nimYw==";

TEST(Crypto, VerifiesOnlyTheRightSignature) {
  const std::string der = fromBase64(PublicKey);
  const RSAPublicKey key = Must(ParsePKIXPublicKey(der));
  EXPECT_EQ(key.Bits(), 2048u);
  EXPECT_THAT(ParsePKCS1PublicKey(der.substr(24)), Gives(key));
  EXPECT_FALSE(ParsePKCS1PublicKey(der));
  EXPECT_FALSE(ParsePKIXPublicKey(der.substr(0, 100)));

  std::string signature = fromBase64(Signature);
  EXPECT_TRUE(VerifyRSA(key, SumSHA256("abc"), signature));
  EXPECT_FALSE(VerifyRSA(key, SumSHA256("abd"), signature));
  EXPECT_FALSE(VerifyRSA(key, SumSHA256("abc"), '\0' + signature));
  signature[7] ^= 1;
  EXPECT_FALSE(VerifyRSA(key, SumSHA256("abc"), signature));
}

TEST(Crypto, GCMMatchesThePublishedVectorAndNoticesChanges) {
  const Secret key{std::string(AESKeySize, '\0')};
  const std::string nonce(GCMNonceSize, '\0');
  EXPECT_THAT(SealGCM(key, nonce, std::string(16, '\0'), ""),
              Gives(fromHex("cea7403d4d606b6e074ec5d3baf39d18d0d1c8a799996bf0265b98b5d48ab919")));

  std::string sealed = Must(SealGCM(key, nonce, "catalog", "name"));
  EXPECT_THAT(OpenGCM(key, nonce, sealed, "name"), Gives("catalog"));
  EXPECT_FALSE(OpenGCM(key, nonce, sealed, "other name"));
  sealed[0] ^= 1;
  EXPECT_FALSE(OpenGCM(key, nonce, sealed, "name"));
}

TEST(Crypto, DataProtectionHidesASecretAndGivesItBack) {
  const Secret secret = Must(Secret::Random(AESKeySize));
  EXPECT_NE(secret.View(), Must(Secret::Random(AESKeySize)).View());

  const std::string wrapped = Must(Protect(secret));
  EXPECT_FALSE(wrapped.contains(secret.View()));
  EXPECT_EQ(Must(Unprotect(wrapped)).View(), secret.View());
  EXPECT_FALSE(Unprotect("not wrapped"));
}

}  // namespace
}  // namespace velqor::crypto

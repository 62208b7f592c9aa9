#include "base/buildinfo/buildinfo.h"

#include <string>

#include "base/encoding/encoding.h"
#include "platform/crypto/crypto.h"
#include "support/matchers.h"
#include "support/signing.h"

namespace velqor::buildinfo {
namespace {

using support::Must;

crypto::RSAPublicKey parseKey(std::string_view text) {
  return Must(crypto::ParsePKIXPublicKey(Must(encoding::DecodeBase64(text, encoding::Base64::RawURL))));
}

bool verifiesWhatIsSignedWith(const crypto::RSAPublicKey& key, support::Key signer) {
  constexpr std::string_view Body = "body";
  const std::string signature = support::SignFile(signer, Body).substr(Body.size(), key.Modulus.size());
  return crypto::VerifyRSA(key, crypto::SumSHA256(Body), signature);
}

TEST(BuildInfo, EachKeyBelongsToItsOwnPrivateKey) {
  EXPECT_TRUE(verifiesWhatIsSignedWith(parseKey(PatchPublicKey), support::Key::Patch));
  EXPECT_TRUE(verifiesWhatIsSignedWith(parseKey(LauncherPublicKey), support::Key::Launcher));
  EXPECT_FALSE(verifiesWhatIsSignedWith(parseKey(LauncherPublicKey), support::Key::Patch));
}

TEST(BuildInfo, ModuleKeyIsASigningKeyBlob) {
  EXPECT_THAT(ModulePublicKeyHeader, testing::StartsWith("0x06,0x02,0x00,0x00,0x00,0x24,0x00,0x00,0x52,0x53,0x41,"));
  EXPECT_EQ(ModulePublicKeyHeader.size(), 276 * std::string_view("0x00,").size());
}

}  // namespace
}  // namespace velqor::buildinfo

#include "update/updatesig/document.h"

#include "base/buildinfo/buildinfo.h"
#include "base/encoding/encoding.h"
#include "support/matchers.h"
#include "support/signing.h"

namespace velqor::updatesig {
namespace {

using namespace support;
using encoding::Base64;
using testing::StartsWith;

std::string encode(std::string_view bytes, Base64 form = Base64::RawURL) { return encoding::EncodeBase64(bytes, form); }

std::string header(std::string_view algorithm, std::string_view keyID) {
  return fmt::format(R"({{"alg":"{}","kid":"{}"}})", algorithm, keyID);
}

TEST(VerifyCompact, GivesTheClaimsForTheKeysOwnPurposeOnly) {
  const std::string patch = SignJWS(Key::Patch, R"({"aud":"a","count":2})");
  const json::Value claims = Must(VerifyCompact(patch, PatchPurpose));
  EXPECT_EQ(claims["aud"].Text(), "a");
  EXPECT_EQ(claims["count"].Number(), 2);

  const std::string launcher = SignJWS(Key::Launcher, "{}");
  EXPECT_THAT(VerifyCompact(launcher, LauncherPurpose), Succeeds());
  EXPECT_THAT(VerifyCompact(launcher, PatchPurpose), FailsWith("JWS algorithm or key ID is not trusted"));
  EXPECT_THAT(VerifyCompact(patch, "Patch"), FailsWith(R"(unknown update signature purpose "Patch")"));
}

TEST(VerifyCompact, RefusesWhatIsMalformedOrForged) {
  const std::string genuine = SignJWS(Key::Patch, R"({"aud":"a"})");
  const std::string head = genuine.substr(0, genuine.find('.'));
  const std::string signature = genuine.substr(genuine.rfind('.') + 1);
  const std::pair<std::string, std::string> cases[] = {
      {"e30.e30", "malformed compact JWS"},
      {"e30..e30", "malformed compact JWS"},
      {genuine + ".e30", "malformed compact JWS"},
      {"e30=.e30.e30", "decode JWS header: invalid base64url"},
      {"e30.e\n30.e30", "decode JWS payload: invalid base64url"},
      {"e30.e30.e+0", "decode JWS signature: "},
      {encode("[1]") + ".e30.e30", "parse JWS header: "},
      {SignJWS(Key::Patch, "{}", header("none", PatchKeyID)), "JWS algorithm or key ID is not trusted"},
      {SignJWS(Key::Launcher, "{}", header("RS256", PatchKeyID)), "JWS signature is invalid"},
      {head + "." + encode(R"({"aud":"b"})") + "." + signature, "JWS signature is invalid"},
      {genuine.substr(0, genuine.size() - 4), "JWS signature is invalid"},
      {SignJWS(Key::Patch, "[]"), "parse JWS payload: "},
      {SignJWS(Key::Patch, "null"), "JWS payload must be an object"},
  };
  for (const auto& [document, error] : cases) {
    EXPECT_THAT(VerifyCompact(document, PatchPurpose), FailsWith(StartsWith(error))) << document;
  }
}

TEST(ParsePublicKey, ReadsEveryFormOfAKey) {
  constexpr size_t KeyInfoHeaderSize = 24;
  const std::string keyInfo = Must(encoding::DecodeBase64(buildinfo::PatchPublicKey, Base64::RawURL));
  const std::string pkcs1 = keyInfo.substr(KeyInfoHeaderSize);
  const std::string pem =
      "-----BEGIN ANY-----\n" + encode(pkcs1, Base64::Standard).insert(64, "\n") + "\n-----END ANY-----";

  const SigningKey builtIn = Must(publicKeyFor(PatchPurpose));
  EXPECT_EQ(builtIn.Key.Bits(), 3072u);
  for (const std::string& text : {" " + encode(keyInfo, Base64::Standard) + "\n", encode(keyInfo, Base64::RawStandard),
                                  encode(pkcs1), encode(pem)}) {
    EXPECT_TRUE(Must(parsePublicKey(text, "patch", "id")).Key == builtIn.Key) << text;
  }
}

TEST(ParsePublicKey, RefusesWhatIsNoStrongKey) {
  const std::string weak = Must(encoding::DecodeHex("30818902818100" + std::string(256, 'f') + "0203010001"));
  EXPECT_THAT(parsePublicKey(encode(weak), "patch", "id"), FailsWith("patch public key has invalid size"));
  EXPECT_THAT(parsePublicKey(" \n", "patch", "id"), FailsWith("patch public key is not embedded"));
  EXPECT_THAT(parsePublicKey("?", "patch", "id"), FailsWith(StartsWith("decode patch public key: ")));
  EXPECT_THAT(parsePublicKey(encode("junk"), "patch", "id"), FailsWith(StartsWith("parse patch public key: ")));
}

}  // namespace
}  // namespace velqor::updatesig

#include "core/qvp/signature.h"

#include "core/qvp/module_key.h"
#include "support/damage.h"
#include "support/matchers.h"
#include "support/modules.h"
#include "support/signing.h"

namespace velqor::qvp {
namespace {

using namespace support;
using namespace std::string_literals;

SignatureStatus verify(std::string_view file) { return Must(VerifySignedBytes(file, ModulePublicKey())); }

std::string statementTrailer(uint32_t length, uint32_t version = 1) {
  return Overwritten(Overwritten("QVRS........", 4, version), 8, length);
}

TEST(Signature, VerifiesWhatTheModuleKeySigned) {
  const std::string file = Fixture("signed.qvp");
  EXPECT_EQ(verify(file), (SignatureStatus{true, true, 1, 256}));
  EXPECT_EQ(verify(Fixture("abi3.qvp")), SignatureStatus{});
  EXPECT_EQ(verify("QVSG"), SignatureStatus{});
  EXPECT_THAT(VerifySignedBytes(file, {}), FailsWith("nil RSA public key"));
}

TEST(Signature, TellsWhatIsWrongWithIt) {
  const std::string file = Fixture("signed.qvp");
  const size_t trailer = file.size() - 8;
  const std::pair<std::string, SignatureStatus> cases[]{
      {Replaced(file, "Night", "Light"), {true, false, 1, 256, "signature mismatch"}},
      {SignFile(Key::Launcher, "module"), {true, false, 1, 384, "signature mismatch"}},
      {Overwritten(file, trailer + 4, uint8_t{2}), {true, false, 1, 0, "unsupported version 2"}},
      {Overwritten(file, trailer + 5, uint8_t{2}), {true, false, 2, 256, "unsupported algorithm 2"}},
      {Overwritten(file, trailer + 6, uint16_t{0}), {true, false, 1, 0, "bad signature length 0"}},
      {Overwritten(file, trailer + 6, uint16_t{513}), {true, false, 1, 513, "bad signature length 513"}},
      {file.substr(trailer - 256), {true, false, 1, 256, "signature length exceeds file size"}},
  };
  for (const auto& [damaged, status] : cases) EXPECT_EQ(verify(damaged), status) << status.Problem;
}

TEST(ReleaseStatement, StandsBeforeTheSignatureOrAtTheEnd) {
  const auto parts = [](std::string_view body, std::string_view statement) {
    return Gives(testing::FieldsAre(body, statement));
  };
  EXPECT_THAT(SplitRelease(SignFile(Key::Launcher, "bodyJWS" + statementTrailer(3))), parts("body", "JWS"));
  EXPECT_THAT(SplitRelease("JWS" + statementTrailer(3, 0xABCDEF01)), parts("", "JWS"));

  const std::pair<std::string, std::string> cases[]{
      {Fixture("signed.qvp"), "embedded release statement is missing"},
      {"JWS" + statementTrailer(3) + "QVSG\2\1\1\0"s, "unsupported version 2"},
      {"JWS" + statementTrailer(3, 2), "unsupported embedded release statement version 2"},
      {"JWS" + statementTrailer(0), "invalid embedded release statement length"},
      {"JWS" + statementTrailer(4), "invalid embedded release statement length"},
      {std::string(20'000, 'x') + statementTrailer(16'385), "invalid embedded release statement length"},
  };
  for (const auto& [file, error] : cases) EXPECT_THAT(SplitRelease(file), FailsWith(error));
}

TEST(ModuleKey, IsReadFromTheBytesWrittenInAHeader) {
  const std::string header = R"(// 0xZ, 0x1 and 0x0x06 start it
      0x02, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00,  0x52, 0x53, 0x41, 0x31,
      0x10, 0x00, 0x00, 0x00,  0x01, 0x00, 0x01, 0x00,  0xcd, 0xAB };)";
  EXPECT_THAT(ParsePublicKeyHeader(header + "0x"), Gives(crypto::RSAPublicKey{"\xAB\xCD", "\1\0\1"s}));
  EXPECT_THAT(ParsePublicKeyHeader("0x06, 0x02"), FailsWith("no CryptoAPI public key blob in header"));
  EXPECT_THAT(ParsePublicKeyHeader(Replaced(header, "0x06", "0x07")), FailsWith("not a PUBLICKEYBLOB"));
  EXPECT_THAT(ParsePublicKeyHeader(Replaced(header, "0x31", "0x32")), FailsWith("bad RSAPUBKEY magic"));
  EXPECT_THAT(ParsePublicKeyHeader(Replaced(header, "0x10", "0x11")), FailsWith("invalid RSA public key blob"));
}

}  // namespace
}  // namespace velqor::qvp

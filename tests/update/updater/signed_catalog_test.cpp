/*
 * Signs small catalogs with the patch key and checks what openSignedCatalog accepts and which
 * error it gives. Each document wraps the catalog as base64url text in a claim, so a test can
 * spoil the signed wrapper, the claims or the catalog itself. The address matters as well, because
 * it decides which game the catalog has to be for.
 */
#include "update/updater/signed_catalog.h"

#include "base/encoding/encoding.h"
#include "base/text/text.h"
#include "core/fsutil/hash.h"
#include "support/matchers.h"
#include "support/signing.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::StartsWith;

constexpr std::string_view Address = "https://example.org/catalog";
constexpr std::string_view Empty = R"({"schema_version":1,"patches":[]})";

// Later members replace earlier ones.
std::string sign(std::string_view catalog, std::string_view moreClaims = "") {
  // moreClaims is put in just before the closing brace, so it has to start with a comma.
  return SignJWS(Key::Patch, fmt::format(R"({{"aud":"zentrik-patch-catalog","manifest_json_base64url":"{}"{}}})",
                                         encoding::EncodeBase64(catalog, encoding::Base64::RawURL), moreClaims));
}

TEST(SignedCatalog, NeedsItsClaims) {
  const std::string hash = fmt::format(R"(,"manifest_sha256":"{}")", text::Upper(fsutil::HashBytes(Empty)));
  // The hash is given in capitals, so the comparison must ignore case.
  EXPECT_THAT(openSignedCatalog(sign(Empty, hash), Address), Succeeds());
  // A hash that is not a string counts as none, and a catalog may come without one.
  EXPECT_THAT(openSignedCatalog(sign(Empty, R"(,"manifest_sha256":7)"), Address), Succeeds());

  // The audience has to be a plain string, so even a list that holds the right one is refused. The
  // last case carries the hash of another catalog, yet the schema error comes first, so the
  // version is checked before the hash.
  const std::pair<std::string, std::string> cases[] = {
      {"", "verify patch catalog: malformed compact JWS"},
      {sign(Empty, R"(,"aud":["zentrik-patch-catalog"])"), "patch catalog has the wrong audience"},
      {sign(Empty, R"(,"manifest_json_base64url":7)"), "patch catalog has no manifest payload"},
      {sign(Empty, R"(,"manifest_json_base64url":"?")"), "decode patch catalog: "},
      {sign(Empty, R"(,"manifest_sha256":"00")"), "patch catalog SHA-256 mismatch"},
      {sign(R"({"schema_version":2})", hash), "unsupported manifest schema version 2"},
  };
  for (const auto& [document, error] : cases) {
    EXPECT_THAT(openSignedCatalog(document, Address), FailsWith(StartsWith(error)));
  }
}

TEST(SignedCatalog, MustBeForTheGameOfItsAddress) {
  const std::string drosk = sign(R"({"schema_version":1,"game":"drosk"})");
  // The game in the address is decoded, trimmed and compared without regard to case. An address
  // without one stands for orvik.
  EXPECT_THAT(openSignedCatalog(drosk, "https://example.org/catalog?game=%20DROSK%20"), Succeeds());
  EXPECT_THAT(openSignedCatalog(drosk, Address), FailsWith("catalog is for drosk, but the active profile is orvik"));
}

TEST(SignedCatalog, MayHaveTenThousandEntries) {
  std::vector<std::string> entries;
  for (int i = 0; i < 10'000; ++i) {
    // The index, padded with zeros to 64 digits, has the form of a SHA-256.
    entries.push_back(fmt::format(R"({{"id":"p{0}","version":"1","url":"https://a.org/{0}","sha256":"{0:064}"}})", i));
  }
  const std::string document = sign(fmt::format(R"({{"schema_version":1,"patches":[{}]}})", text::Join(entries, ",")));
  EXPECT_EQ(Must(openSignedCatalog(document, Address)).Patches.size(), entries.size());
}

}  // namespace
}  // namespace velqor::updater

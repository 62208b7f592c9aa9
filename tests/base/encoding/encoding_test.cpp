#include "base/encoding/encoding.h"

#include "support/matchers.h"

namespace velqor::encoding {
namespace {

using namespace support;
using enum Base64;

TEST(Encoding, Base64GoesBothWays) {
  const std::tuple<std::string, Base64, std::string> cases[] = {
      {"", Standard, ""},        {"f", Standard, "Zg=="},          {"fo", Standard, "Zm8="},
      {"foo", Standard, "Zm9v"}, {"\xFB\xFF", RawStandard, "+/8"}, {"\xFB\xFF", RawURL, "-_8"},
  };
  for (const auto& [bytes, form, text] : cases) {
    EXPECT_EQ(EncodeBase64(bytes, form), text);
    EXPECT_THAT(DecodeBase64(text, form), Gives(bytes));
  }
  EXPECT_THAT(DecodeBase64("Zm\r\n9", RawURL), Gives("fo"));
}

TEST(Encoding, MalformedBase64IsRefused) {
  const std::pair<std::string, Base64> cases[] = {{"Zg", Standard},    {"Zg=", Standard}, {"Zg==Zg==", Standard},
                                                  {"Zg==", RawURL},    {"+/8", RawURL},   {"Zm9vZ", RawURL},
                                                  {"Z g", RawStandard}};
  for (const auto& [text, form] : cases) EXPECT_FALSE(DecodeBase64(text, form)) << text;
}

TEST(Encoding, Hex) {
  EXPECT_EQ(EncodeHex("\x01\xAB"), "01ab");
  EXPECT_THAT(DecodeHex("01aB"), Gives("\x01\xAB"));
  EXPECT_FALSE(DecodeHex("abc"));
  EXPECT_FALSE(DecodeHex("0g"));
}

}  // namespace
}  // namespace velqor::encoding

#include "base/text/text.h"

#include <gmock/gmock.h>

#include "base/text/utf8.h"

namespace velqor::text {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(Text, WhiteSpaceIsUnicodeWhiteSpace) {
  EXPECT_EQ(Trim("\u3000\t a b\u00A0\r\n"), "a b");
  EXPECT_EQ(Trim("\u200Bà"), "\u200Bà");  // "à" ends in the byte A0, which is no blank
  EXPECT_EQ(Trim("\0 "sv), "\0"sv);
  EXPECT_THAT(Fields(" a\u2003бв  c "), ElementsAre("a", "бв", "c"));
  EXPECT_THAT(Split("a,,b,", ','), ElementsAre("a", "", "b", ""));
}

TEST(Text, CaseRulesGoBeyondASCII) {
  EXPECT_EQ(Lower("ÜBER-Гонка\xFF"), "über-гонка\uFFFD");
  EXPECT_EQ(Upper("straße"), "STRAßE");
  EXPECT_TRUE(EqualFold("ΟΔΟΣ.exe", "οδος.EXE"));
  EXPECT_FALSE(EqualFold("ı", "i"));
  EXPECT_FALSE(EqualFold("ab", "abc"));
  EXPECT_TRUE(EndsWithFold("Mod.QVP", ".qvp"));
  EXPECT_FALSE(EndsWithFold("VP", ".qvp"));
}

TEST(Text, InvalidEncodingsAreReplaced) {
  for (const auto bad : {"\xC0\x80"sv, "\xED\xA0\x80"sv, "\xF4\x90\x80\x80"sv, "\xE2\x82"sv}) {
    EXPECT_FALSE(IsValidUTF8(bad));
    EXPECT_EQ(ToValidUTF8("a" + std::string(bad) + "b"), "a\uFFFDb");
  }
  EXPECT_TRUE(IsValidUTF8("\uFFFD🏁"));
  EXPECT_EQ(FromUTF16LE("\x3C\xD8\xC1\xDF\x3C\xD8x\0!"sv), "🏁\uFFFDx");
}

TEST(Text, QuoteEscapesWhatDoesNotPrint) {
  EXPECT_EQ(Quote("a\"\\\n\x01\x7F\xFF ü\u00A0\u202E🏁"), R"("a\"\\\n\x01\x7f\xff ü\u00a0\u202e🏁")");
}

TEST(Text, UnsignedNumbersAreDigitsAlone) {
  EXPECT_EQ(ParseUnsigned("018446744073709551615"), UINT64_MAX);
  for (const auto bad : {"", "+1", "-1", " 1", "1x", "18446744073709551616"}) EXPECT_FALSE(ParseUnsigned(bad)) << bad;
}

}  // namespace
}  // namespace velqor::text

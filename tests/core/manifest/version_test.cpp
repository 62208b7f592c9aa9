/*
 * Pins how version strings are read, checked and ordered, by running tables of inputs through the
 * parsers and comparing either the canonical text or the exact error. The lenient parser, the
 * strict launcher parser and the loader date check are exercised apart, because they accept
 * different spellings. Compare takes raw strings, so a parse error surfaces through it too.
 */
#include "core/manifest/version.h"

#include "support/matchers.h"

namespace velqor::manifest {
namespace {

using namespace support;
using Case = std::pair<std::string, std::string>;

TEST(Version, ReadsLeniently) {
  // In vV01.2-rc.1+x both prefix letters, the leading zero and the build text go, leaving
  // 1.2-rc.1. The first plus starts the build text, so the hyphen in 1+a-b opens no prerelease.
  // The last case fills all eight allowed components and ends on the largest unsigned 64-bit
  // value.
  const Case cases[]{{" 1.2 ", "1.2"},
                     {"vV01.2-rc.1+x", "1.2-rc.1"},
                     {"1.0-beta-2_x+build+", "1.0-beta-2_x"},
                     {"1+a-b", "1"},
                     {"1.2.3.4.5.6.7.18446744073709551615", "1.2.3.4.5.6.7.18446744073709551615"}};
  for (const auto& [written, canonical] : cases) EXPECT_EQ(Must(ParseVersion(written)).String(), canonical);
}

TEST(Version, TellsWhatIsWrong) {
  // Messages quote the input with its prefix, but the component as it stands once the prefix is
  // gone: vv1 loses one v and fails on v1.
  const Case cases[]{
      {" v ", "empty version"},
      {"1.0+", R"(empty build metadata in "1.0+")"},
      {"v1.0-+x", R"(empty prerelease in "v1.0-+x")"},
      {"-1", R"(invalid version "-1")"},
      {"1.2.3.4.5.6.7.8.9", R"(version has too many components: "1.2.3.4.5.6.7.8.9")"},
      {"1.", R"(empty component in "1.")"},
      {"vv1", R"(invalid numeric component "v1" in "vv1")"},
      {"18446744073709551616", R"(invalid numeric component "18446744073709551616" in "18446744073709551616")"},
      {"1-a..b", R"(empty prerelease component in "1-a..b")"},
  };
  for (const auto& [written, error] : cases) EXPECT_THAT(ParseVersion(written), FailsWith(error));
}

TEST(Version, LauncherVersionsAreStrict) {
  // The second input is 128 characters long, the most that is accepted; 127 letters make 129 and
  // fail below.
  for (const std::string& written : {std::string("V1.2-rc-1.0+a-b.c"), "1-" + std::string(126, 'a')}) {
    EXPECT_THAT(ParseLauncherVersion(written), Succeeds()) << written;
  }
  for (const char* written : {"", "v", " 1", "1\n", "vV1", "1.", "1-", "1+", "1-a..b", "1-a_b", "1+a+b"}) {
    EXPECT_THAT(ParseLauncherVersion(written), FailsWith("invalid launcher version")) << written;
  }
  EXPECT_THAT(ParseLauncherVersion("1-" + std::string(127, 'a')), FailsWith("invalid launcher version"));
  EXPECT_THAT(ParseLauncherVersion("1.2.3.4.5.6.7.8.9"), FailsWith(testing::HasSubstr("too many components")));
}

TEST(Version, Orders) {
  // Neighbours pin the rules: prerelease numbers rank below words and may exceed 64 bits, words
  // compare by byte (Z before alpha), a longer list beats its own prefix, and a release beats its
  // prereleases.
  const std::vector<std::string> ascending{"1.0-1",       "1.0-99999999999999999999",
                                           "1.0-Z",       "1.0-alpha",
                                           "1.0-alpha.1", "1.0-alpha.beta",
                                           "1.0-beta",    "1.0-beta.2",
                                           "1.0-beta.11", "1.0-é",
                                           "1.0",         "1.0.0.1",
                                           "1.9",         "1.10",
                                           "v20240229"};
  for (size_t a = 0; a < ascending.size(); ++a) {
    for (size_t b = 0; b < ascending.size(); ++b) {
      EXPECT_THAT(Compare(ascending[a], ascending[b]), Gives((a > b) - (a < b))) << ascending[a] << ' ' << ascending[b];
    }
  }
  // Missing components count as zero, 07 equals 7, and build text plays no part.
  EXPECT_THAT(Compare("1-07", "1.0.0-7+build"), Gives(0));
  EXPECT_THAT(Compare("x", "y"), FailsWith(R"(invalid numeric component "x" in "x")"));
}

TEST(Version, IsNewerNeedsAKnownInstalledVersion) {
  EXPECT_THAT(IsNewer("0.3.7", "0.3.8-beta"), Gives(true));
  EXPECT_THAT(IsNewer("1.0", "1.0.0"), Gives(false));
  // An unknown installed version is an error rather than false, so it cannot pass for being up to
  // date.
  EXPECT_THAT(IsNewer(" Unknown ", "1"), FailsWith("installed version is unknown"));
  EXPECT_THAT(IsNewer(" ", "1"), FailsWith("installed version is unknown"));
}

TEST(Version, LoaderDatesAreRealDays) {
  // 2000 is a leap year because 400 divides it; 2100 is not.
  for (const char* date : {"20240229", "v20000229", "00010101"}) EXPECT_TRUE(ValidLoaderDate(date)) << date;
  for (const char* date :
       {"21000229", "V20240101", "20241301", "20240100", "2024011", "020240101", "00000101", " 2024011", "2024-1-1"}) {
    EXPECT_FALSE(ValidLoaderDate(date)) << date;
  }
}

}  // namespace
}  // namespace velqor::manifest

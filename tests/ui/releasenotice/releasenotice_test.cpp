/*
 * Checks that the notices are cut out from between two markers, and that the built-in text names
 * the expected licences in order.
 */
#include "ui/releasenotice/releasenotice.h"

#include "support/matchers.h"

namespace velqor::ui::releasenotice {
namespace {

TEST(Notices, LieBetweenTwoMarkers) {
  const std::string marker = '\0' + std::string("Zentrik third-party notices v1") + '\0';
  EXPECT_EQ(Text(marker + "text" + marker), "text");
  const std::string filler(100, 'x');
  // The second case has two markers that share one zero byte, which does not count as a pair. The
  // others lack the marker at the end or at the start.
  for (const std::string& damaged : {marker, marker + marker.substr(1), marker + filler, filler + marker}) {
    EXPECT_EQ(Text(damaged), "");
  }
}

TEST(Notices, HoldTheTermsOfFontsDataRuntimeAndLibrariesInThatOrder) {
  std::string_view rest = Text();
  EXPECT_TRUE(rest.starts_with("Zentrik for Windows: third-party notices\n\n=== "));
  for (const std::string_view expected :
       {"Bitstream Vera", "Arev", "Open Font License", "Unicode, Inc.", "GCC RUNTIME LIBRARY EXCEPTION",
        "Hewlett-Packard", "=== mingw-w64 / ", "Lucent", "=== winpthreads / ", "Lockless Inc.",
        "=== cmark-gfm / COPYING ===\nCopyright", "=== zlib / LICENSE ==="}) {
    const size_t at = rest.find(expected);
    ASSERT_NE(at, rest.npos) << expected;
    // Drops what lies before the match, so the next name must come after it.
    rest.remove_prefix(at);
  }
}

}  // namespace
}  // namespace velqor::ui::releasenotice

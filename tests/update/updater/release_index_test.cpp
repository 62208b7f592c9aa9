#include "update/updater/release_index.h"

#include "base/text/text.h"
#include "support/matchers.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::StartsWith;

// A sound entry. Of repeated members the last counts, so `more` overrides.
std::string entry(std::string_view version, std::string_view more = R"("size": 9)") {
  return fmt::format(R"({{"version": "{}", "platform": "windows", "architecture": "386", "size": 9,
                          "url": "https://example.org/l.exe", "sha256": "{}", {}}})",
                     version, std::string(64, 'A'), more);
}

// What launcher 1.0 picks.
Result<std::optional<LauncherRelease>> pick(const std::vector<std::string>& entries,
                                            std::string_view channel = "stable",
                                            std::string_view more = R"("protocol": 1.0)") {
  const std::string claims =
      fmt::format(R"({{"protocol": 1, "product": "zentrik", "channel": "{}", "releases": [{}], {}}})", channel,
                  text::Join(entries, ","), more);
  return newestRelease(Must(json::Parse(claims)), channel, Must(manifest::ParseLauncherVersion("1.0")));
}

TEST(ReleaseIndex, LiesBesideTheCatalog) {
  for (const char* catalog : {"https://example.org/v1/catalog?game=drosk#top", "https://example.org/v1/catalog/"}) {
    EXPECT_EQ(Must(indexAddress(catalog)).String(), "https://example.org/v1/releases");
  }
  EXPECT_THAT(indexAddress("https://example.org/v1/catalog.json"),
              FailsWith("expected a launcher catalog endpoint ending in /catalog"));
  EXPECT_FALSE(indexAddress("http://example.org/v1/catalog"));
}

TEST(ReleaseIndex, PicksTheNewestThatFits) {
  const std::vector entries = {
      entry("1.9"),
      entry("1.10+build-7", R"("size": 33554432.0)"),
      entry("1.10+build-7", R"("size": 33554432, "channel": null)"),
      entry("2.0-rc.1"),
      entry("1.5-rc.1", R"("channel": "beta")"),
      entry("3.0", R"("channel": 7)"),
      entry("nonsense", R"("architecture": "amd64")"),
      entry("0.9", R"("sha256": "nonsense")"),
      std::string("5"),
  };
  const LauncherRelease newest{"1.10+build-7",       "stable",  "windows", "386", "https://example.org/l.exe",
                               std::string(64, 'a'), 33'554'432};
  EXPECT_THAT(pick(entries), Gives(newest));
  EXPECT_EQ(Must(pick(entries, "beta")).value().Version, "1.5-rc.1");
  EXPECT_THAT(pick({entry("1.0.0"), entry("0.9")}), Gives(std::nullopt));
}

TEST(ReleaseIndex, OneBadCandidateFailsTheLookup) {
  const std::pair<std::string, const char*> cases[] = {
      {entry("nonsense"), "launcher release #2: "},
      {entry("2.0", R"("size": 1.5)"), "launcher release #2 has an invalid size"},
      {entry("2.0", R"("size": 9223372036854775808)"), "launcher release #2 has an invalid size"},
      {entry("2.0", R"("size": "9")"), "launcher release #2: invalid launcher file size (limit 32 MiB)"},
      {entry("2.0", R"("size": 33554433)"), "launcher release #2: invalid launcher file size (limit 32 MiB)"},
      {entry("2.0", R"("sha256": "abcd")"), "launcher release #2: invalid launcher file SHA-256 length"},
      {entry("2.0", R"("sha256": ")" + std::string(64, 'g') + '"'),
       "launcher release #2: invalid launcher file SHA-256: "},
      {entry("2.0", R"("url": "https://example.org/#")"), "launcher release #2: invalid launcher file URL"},
      {entry("2.0", R"("url": "http://example.org/l.exe")"), "launcher release #2: "},
      {entry("1.5.0"), "ambiguous launcher releases at version 1.5"},
  };
  for (const auto& [bad, error] : cases) {
    EXPECT_THAT(pick({entry("3.0"), entry("1.5"), bad}), FailsWith(StartsWith(error))) << bad;
  }
}

TEST(ReleaseIndex, MustAnswerTheRequest) {
  for (const char* claim :
       {R"("protocol": "1")", R"("protocol": 2)", R"("product": "other")", R"("channel": "beta")"}) {
    EXPECT_THAT(pick({}, "stable", claim), FailsWith("launcher release index claims do not match request")) << claim;
  }
  EXPECT_THAT(pick({}, "stable", R"("releases": {})"), FailsWith("launcher release index has no release list"));
}

}  // namespace
}  // namespace velqor::updater

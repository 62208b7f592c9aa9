/*
 * Checks the updater's small rules with plain values, without a game folder or a server: the
 * progress fraction, file names, which addresses are accepted, version requirements and the match
 * of a package with the signed catalog. Apart from the fraction and the names, the rules return a
 * result, so the tests tell a refusal from a success, and for requirements also from a success
 * that carries a warning.
 */
#include "support/matchers.h"
#include "update/updater/file_names.h"
#include "update/updater/package_download.h"
#include "update/updater/progress.h"
#include "update/updater/requirements.h"
#include "update/updater/trusted_url.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST(Progress, FractionStaysWithinItsRange) {
  const auto fraction = [](int64_t done, int64_t total) {
    return Progress{Stage::Download, done, total, ""}.Fraction();
  };
  // A quarter done gives 0.25, and anything beyond the ends is held at 0 or 1. A total of zero
  // gives -1, which no real fraction can be.
  EXPECT_EQ(fraction(50, 200), 0.25);
  EXPECT_EQ(fraction(150, 100), 1);
  EXPECT_EQ(fraction(-5, 100), 0);
  EXPECT_EQ(fraction(5, 0), -1);
}

TEST(FileNames, AreSafeWhateverTheyAreMadeOf) {
  EXPECT_EQ(safeFilename(" My Patch.v2 "), "my_patch.v2");
  // The leading letter is replaced by an underscore, which is then trimmed from the front.
  EXPECT_EQ(safeFilename("Über-Fix"), "ber-fix");
  // The slash, the backslash, the one Japanese character and each of the two invalid bytes become
  // one underscore apiece. The dots inside the name stay.
  EXPECT_EQ(safeFilename("a/..\\日\xFF\xFEz"), "a_..____z");
  // Nothing is left once the dots are trimmed, so a fixed name steps in.
  EXPECT_EQ(safeFilename("..."), "patch");
  EXPECT_EQ(safeFilename(std::string(100, 'a')), std::string(80, 'a'));
  EXPECT_EQ(cacheStem(" Beta "), "manifest-beta");
  EXPECT_EQ(cacheStem(""), "manifest-stable");
  // Unlike in safeFilename, dots are replaced too: two dots, a slash and a letter make four
  // underscores.
  EXPECT_EQ(cacheStem("../é"), "manifest-____");

  manifest::Patch entry;
  entry.ID = "Better-AI";
  entry.Version = "1.2.0";
  entry.SHA256 = "ab12cd34ef";
  // The name takes the first eight digits of the hash, so packages of one version with different
  // contents normally get different files.
  EXPECT_EQ(archiveFilename(entry), "better-ai-1.2.0-ab12cd34.zip");
}

TEST(TrustedUpdateURL, AllowsPlainHTTPOnlyToThisMachineAndOnlyInDevelopment) {
  // The second argument is true in production.
  EXPECT_THAT(trustedUpdateURL("https://example.org/a.zip", true), Succeeds());
  EXPECT_THAT(trustedUpdateURL("http://127.0.0.1:8/a.zip", false), Succeeds());
  EXPECT_THAT(trustedUpdateURL("http://127.0.0.1:8/a.zip", true), FailsWith("update URL must use HTTPS in production"));
  EXPECT_THAT(trustedUpdateURL("https://example.org/a ", false), FailsWith("invalid update URL"));
  // Some parsers read a backslash as a slash and others do not, so the host of this address would
  // depend on the reader.
  EXPECT_THAT(trustedUpdateURL("https://example.org\\@evil.org/", false), FailsWith("invalid update URL"));
  EXPECT_THAT(trustedUpdateURL("https://:443/a", false), FailsWith("update URL has no hostname"));
  EXPECT_FALSE(trustedUpdateURL("http://example.org/a.zip", false));
  EXPECT_FALSE(trustedUpdateURL("https://user@example.org/a.zip", false));
}

TEST(Requirements, TheHigherOfCatalogAndEntryCounts) {
  manifest::Manifest catalog;
  catalog.MinLauncherVersion = "0.3.0";
  catalog.MinLoaderVersion = "2.0";
  manifest::Patch entry;
  entry.MinLauncherVersion = "0.4.0";
  entry.MinLoaderVersion = "1.0";

  EXPECT_THAT(CheckRequirements(nullptr, nullptr, "0.1", ""), Gives(IsEmpty()));
  EXPECT_THAT(CheckRequirements(&catalog, &entry, "0.4", "2.0"), Gives(IsEmpty()));
  // 0.3.7 meets the catalog's 0.3.0 but not the entry's 0.4.0. For the loader it is the catalog's
  // 2.0 that counts, over the entry's 1.0.
  EXPECT_THAT(CheckRequirements(&catalog, &entry, "0.3.7", "2.0"),
              AllOf(FailsAs(ErrLauncherTooOld),
                    FailsWith("update requires a newer launcher version: required 0.4.0, current 0.3.7")));
  EXPECT_THAT(CheckRequirements(&catalog, &entry, "0.4", "1.5"), FailsAs(ErrLoaderTooOld));
  // An unknown loader version only gives a warning, while a launcher version that cannot be
  // compared is an error.
  EXPECT_THAT(CheckRequirements(&catalog, &entry, "0.4", ""),
              Gives(ElementsAre("Cannot verify Velqor loader version (required 2.0)")));
  EXPECT_THAT(CheckRequirements(&catalog, &entry, "dev", ""), FailsWith(StartsWith("compare launcher version: ")));
}

TEST(Requirements, OnlyADateMeetsALoaderDate) {
  EXPECT_THAT(CheckLoaderVersion("1.9", "1.10"), FailsAs(ErrLoaderTooOld));
  EXPECT_THAT(CheckLoaderVersion("v20250102", "20250101"), Gives(""));
  // As a plain number this would be the higher one, but it is not a date, so it does not meet a
  // requirement that is.
  EXPECT_THAT(CheckLoaderVersion("99999999.1", "20250101"), FailsAs(ErrLoaderTooOld));
  EXPECT_THAT(CheckLoaderVersion("odd", "1"), Gives(R"(Cannot compare Velqor loader version "odd" with required "1")"));
}

TEST(SignedURL, NeedsTheVerySamePackageInTheChannel) {
  manifest::Manifest catalog;
  const auto describe = [](auto& entry, const char* address) {
    entry.Version = "1.0";
    entry.URL = address;
    entry.SHA256 = "ab";
    entry.Size = 5;
    entry.Channel = "beta";
    return PackageDownload::Of(entry);
  };
  catalog.Patches.emplace_back().ID = "fog";
  const auto gone = FailsWith("the selected package is no longer in the signed catalog; check for updates again");

  for (const PackageDownload& offered : {describe(catalog.Patches[0], "p"), describe(catalog.Loader.emplace(), "l")}) {
    std::vector<PackageDownload> asked(5, offered);
    // The address is not part of the match: the answer is the catalog's own address, whatever the
    // request says.
    asked[0].URL = "elsewhere";
    EXPECT_THAT(asked[0].SignedURL(catalog, "beta"), Gives(offered.URL));
    EXPECT_THAT(asked[0].SignedURL(catalog, "stable"), gone);
    // Versions are matched as text here, so 1.0.0 is not 1.0, even though CheckRequirements takes
    // 0.4 as meeting 0.4.0.
    asked[1].Version = "1.0.0";
    asked[2].SHA256 = "cd";
    asked[3].Size = 6;
    asked[4].ID = "other";
    for (const PackageDownload& other : std::span(asked).subspan(1))
      EXPECT_THAT(other.SignedURL(catalog, "beta"), gone);
  }
}

}  // namespace
}  // namespace velqor::updater

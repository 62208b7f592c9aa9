#include "support/catalog_service.h"
#include "support/matchers.h"
#include "support/signing.h"
#include "update/updater/service.h"

namespace velqor::updater {
namespace {

using namespace support;
using namespace testing;

TEST(LauncherUpdate, IsFoundOnlyInAnIndexOfTheLauncherKey) {
  CatalogService catalog;
  Service service({}, {}, "1.0");
  const auto find = [&](std::string_view channel) {
    return service.FindLauncherUpdate({}, catalog.CatalogURL("drosk"), channel);
  };
  EXPECT_THAT(find("Beta"), FailsWith("unsupported launcher update channel"));
  EXPECT_THAT(find("beta"), Gives(std::nullopt));
  EXPECT_THAT(catalog.Requests(), ElementsAre(Field(&Request::Target, "/api/v1/kelda/releases?channel=beta")));

  catalog.PublishRelease({.Version = "2.0", .File = "build"});
  EXPECT_EQ(Must(find("stable")).value().Version, "2.0");
  catalog.Misbehave(CatalogService::ReleasesPath, Fault::WrongKey);
  EXPECT_THAT(find("stable"), FailsWith("verify launcher release index: JWS signature is invalid"));
}

TEST(LauncherUpdate, AFileCountsOnlyForItsOwnRelease) {
  CatalogService catalog;
  Service service({}, {}, "1.0");
  const TempDir dir;
  const std::string path = dir / "release.exe";
  catalog.PublishRelease({.Version = "2.0", .File = SignLauncher(Fixture("orvik.exe"), "2.0")});
  const LauncherRelease release = Must(service.FindLauncherUpdate({}, catalog.CatalogURL(), "stable")).value();
  const auto with = [&](auto member, auto value) {
    LauncherRelease changed = release;
    changed.*member = value;
    return changed;
  };

  EXPECT_THAT(service.DownloadLauncherUpdate({}, with(&LauncherRelease::Channel, "beta"), path),
              FailsWith("release statement does not match launcher identity"));
  EXPECT_THAT(service.DownloadLauncherUpdate({}, with(&LauncherRelease::Version, "2.0-rc.1"), path),
              FailsWith("ineligible launcher release target or channel"));
  EXPECT_THAT(ReadTree(dir.Path()), IsEmpty());

  ASSERT_THAT(service.DownloadLauncherUpdate({}, release, path), Succeeds());
  EXPECT_THAT(VerifyLauncherUpdate(path, release), Succeeds());
  EXPECT_THAT(VerifyLauncherUpdate(path, with(&LauncherRelease::Size, 1)),
              FailsWith("staged launcher is not a regular file of the expected size"));
  EXPECT_THAT(VerifyLauncherUpdate(path, with(&LauncherRelease::Version, "3.0")),
              FailsWith("release statement does not match launcher identity"));
}

}  // namespace
}  // namespace velqor::updater

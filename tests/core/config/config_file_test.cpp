#include "base/buildinfo/buildinfo.h"
#include "core/config/paths.h"
#include "core/fsutil/files.h"
#include "support/damage.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::config {
namespace {

using namespace support;

std::string withOrigin(std::string document) { return Replaced(document, "ORIGIN", buildinfo::CatalogOrigin); }

TEST(ConfigFile, StartsOfflineWithoutAUsableFile) {
  const TempDir dir;
  const Loaded first = Load(dir / "config.json");
  EXPECT_THAT(first.Outcome, Succeeds());
  EXPECT_THAT(ReadTree(dir.Path()), testing::IsEmpty());

  Must(Save(dir / "config.json", first.Value));
  EXPECT_EQ(ReadFile(dir / "config.json"), withOrigin(R"({
  "schema_version": 1,
  "profiles": [
    {
      "id": "default",
      "name": "ORVIK",
      "game": "orvik"
    }
  ],
  "active_profile_id": "default",
  "network_enabled": false,
  "network_setup_pending": true,
  "manifest_url": "ORIGIN/api/v1/kelda/catalog",
  "check_updates_on_startup": false,
  "update_channel": "stable",
  "language": "en"
}
)"));

  for (const std::string& path : {dir.Path(), dir.Write("cut", "{"), dir.Write("invalid", R"({"language": "fr"})")}) {
    const Loaded loaded = Load(path);
    EXPECT_FALSE(loaded.Outcome.has_value()) << path;
    EXPECT_EQ(loaded.Value, first.Value) << path;
  }
}

TEST(ConfigFile, StoresEverySettingUnlessOneIsInvalid) {
  const TempDir dir;
  Config config = Default();
  config.Profiles = {{"d", "<Tom & Jörg>", "drosk", "D:\\Drosk", "builtin:a"}};
  config.SkippedLauncherVersion = "0.4";
  config.LogPath = " my.log ";
  Must(Save(dir / "config.json", config));

  config.Language = "fr";
  EXPECT_THAT(Save(dir / "config.json", config), FailsWith(R"(unsupported language "fr")"));
  EXPECT_EQ(ReadFile(dir / "config.json"), withOrigin(R"({
  "schema_version": 1,
  "game_path": "D:\\Drosk",
  "profiles": [
    {
      "id": "d",
      "name": "\u003cTom \u0026 Jörg\u003e",
      "game": "drosk",
      "path": "D:\\Drosk",
      "cover_path": "builtin:a"
    }
  ],
  "active_profile_id": "d",
  "network_enabled": true,
  "manifest_url": "ORIGIN/api/v1/kelda/catalog?game=drosk",
  "check_updates_on_startup": true,
  "update_channel": "stable",
  "skipped_launcher_version": "0.4",
  "log_path": "my.log",
  "language": "en"
}
)"));
  EXPECT_EQ(Load(dir / "config.json").Value.ActiveGame(), "drosk");
}

TEST(Paths, LieInTheDataFolderOfTheBuildMode) {
  EXPECT_TRUE(ProductionBuild(" Production "));
  EXPECT_FALSE(ProductionBuild(""));

  const TempDir dir;
  const Paths paths = NewPaths(dir.Path());
  EXPECT_EQ(paths.ConfigFile, dir / "zentrik-dev/config.json");
  EXPECT_EQ(paths.InstalledIndexFile, dir / "zentrik-dev/cache/installed.json");
  Must(paths.Ensure());
  for (const std::string name : {"cache", "downloads", "backups"}) {
    EXPECT_TRUE(fsutil::IsDir(dir / ("zentrik-dev/" + name))) << name;
  }
  EXPECT_FALSE(NewPaths(dir.Write("file", "")).Ensure().has_value());
}

TEST(Paths, TheLogCountsFromTheLaunchersFolder) {
  const auto resolve = [](std::string logPath) { return ResolveLogPath(R"(C:\L)", {.LogPath = logPath}); };
  EXPECT_EQ(resolve(" "), R"(C:\L\zentrik-dev\zentrik.log)");
  EXPECT_EQ(resolve("logs/a.log"), R"(C:\L\logs\a.log)");
  EXPECT_EQ(resolve(R"(\a.log)"), R"(C:\L\a.log)");
  EXPECT_EQ(resolve("D:/a.log"), "D:/a.log");
}

}  // namespace
}  // namespace velqor::config

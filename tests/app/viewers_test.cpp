#include <windows.h>

#include "base/path/path.h"
#include "core/fsutil/hash.h"
#include "core/game/inspect.h"
#include "platform/win/win.h"
#include "support/app/app_fixture.h"
#include "support/import_hook.h"
#include "support/matchers.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

std::vector<std::string> commandLines;

BOOL WINAPI recordCommand(LPCWSTR, LPWSTR commandLine, void*, void*, BOOL, DWORD, void*, LPCWSTR, void*,
                          PROCESS_INFORMATION* started) {
  commandLines.push_back(win::Narrow(commandLine));
  *started = {};
  return TRUE;
}

TEST(Viewers, TextsAndFoldersReachTheShell) {
  AppFixture fixture;
  const App& app = fixture.Open();
  const ImportHook record("CreateProcessW", recordCommand);
  const std::string readme = "readme/README-" + fsutil::HashBytes("# Fog") + ".md";
  const std::string ini = "ini/" + fsutil::HashBytes("a=1") + "/fog.v2.default.ini";

  EXPECT_THAT(app.OpenReadme("# Fog"), Succeeds());
  EXPECT_THAT(app.OpenReadme("# Fog"), Succeeds());
  EXPECT_THAT(app.OpenCatalogINI({.Catalog = "a=1", .RelPath = "configs/fog.v2.INI"}), Succeeds());
  EXPECT_EQ(ReadTree(app.Paths().CacheDir), (Tree{{readme, "# Fog"}, {ini, "a=1"}}));

  EXPECT_THAT(app.OpenProfileFolder({.Game = "orvik", .Path = " "}), Succeeds());
  EXPECT_THAT(app.OpenProfileFolder({.Path = " ORVIK/velqor "}), Succeeds());
  EXPECT_THAT(app.OpenLogsFolder(), Succeeds());
  EXPECT_THAT(app.OpenProfileFolder({.Game = "drosk"}), FailsAs(game::ErrInstallationNotFound));
  EXPECT_THAT(app.OpenProfileFolder({.Path = fixture.Game().ExePath()}),
              FailsWith("not a directory: " + fixture.Game().ExePath()));

  const auto names = [](const std::string& path) { return HasSubstr(path::FromSlash(path)); };
  EXPECT_THAT(commandLines, ElementsAre(names(readme), names(readme), names(ini), names(fixture.Game().Path()),
                                        names(fixture.Game().PatchDir()), names(app.Paths().Root)));
}

}  // namespace
}  // namespace velqor::app

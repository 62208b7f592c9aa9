/*
 * Checks what Inspect and FindFor report about a game folder: its executable, patch folder, patch
 * files and loader. GameFolder builds an installation on disk, tests add or overwrite files in it,
 * and each inspection reads the folder afresh. Two questions need most of the cases: which DLL and
 * which source of its version win when there are several, and when the INI may move the patch
 * folder. Overriding the launcher's own directory is covered at the end.
 */
#include "core/game/inspect.h"

#include "base/path/path.h"
#include "base/text/text.h"
#include "platform/files/files.h"
#include "support/game_folder.h"
#include "support/locations.h"
#include "support/matchers.h"

namespace velqor::game {
namespace {

using namespace support;
using testing::AllOf;
using testing::ElementsAre;
using testing::FieldsAre;

TEST(Inspect, DescribesAnInstallation) {
  const GameFolder folder("drosk");
  // Two loaders are present; version.dll, added by the second call, has to win over ddraw.dll.
  folder.AddLoader("1.0", "ddraw.dll");
  folder.AddLoader(" 2.5 ");
  // Just two of these count as patches: b.QZP, whatever its case, and the disabled a.qzp. The .qvp
  // file belongs to another format, and d.qzp is a folder, which is neither counted nor searched.
  for (const char* file :
       {"DRAVQOR.LOG", "dravqor/b.QZP", "dravqor/a.qzp.disabled", "dravqor/c.qvp", "dravqor/d.qzp/e.qzp"}) {
    folder.Write(file, "");
  }
  const Info expected{.Game = "drosk",
                      .Dir = folder.Path(),
                      .ExePath = folder / "drosk.exe",
                      .ExeName = "drosk.exe",
                      .PatchDir = folder / "dravqor",
                      .PatchSuffix = ".qzp",
                      .DisabledSuffix = ".qzp.disabled",
                      .INIPath = folder / "dravqor.ini",
                      .HasVersionDLL = true,
                      .HasLog = true,
                      .PatchFiles = 2,
                      .LoaderVersion = "2.5",
                      .LoaderDLL = "version.dll",
                      .LoaderDLLPath = folder / "version.dll"};
  // The game's name is matched without case, and the path is cleaned before it is reported.
  EXPECT_THAT(InspectFor("DROSK", folder.Path() + "/dravqor/.."), Gives(expected));
  EXPECT_THAT(FindFor(folder.Path(), "drosk"), Gives(expected));
  // Now the parent holds an executable as well, yet a search from there must still find the
  // installation in the subfolder.
  folder.Parent().Write("drosk.exe", "the game's own folder comes first");
  EXPECT_THAT(FindFor(folder.Parent().Path(), "drosk"), Gives(expected));

  // Disabled files are listed too, and the result is in order of name.
  EXPECT_THAT(ListPatchFilesFor(expected.PatchDir, patches::QzpFormat),
              Gives(ElementsAre(folder / "dravqor/a.qzp.disabled", folder / "dravqor/b.QZP")));
  EXPECT_THAT(ListPatchFiles(expected.PatchDir), Gives(ElementsAre(folder / "dravqor/c.qvp")));
  EXPECT_THAT(ListPatchFiles(folder / "missing"), FailsAs(io::ErrNotExist));
}

TEST(Inspect, NeedsTheFolderAndTheExecutable) {
  const TempDir dir;
  // This makes drosk.exe a folder, which must not pass for the executable.
  const std::string file = dir.Write("drosk.exe/file", "");
  EXPECT_THAT(Inspect(" "), FailsWith("invalid game path: empty path"));
  EXPECT_THAT(Inspect(file), AllOf(FailsAs(ErrInvalidGamePath), FailsWith("invalid game path: " + file)));
  EXPECT_THAT(FindFor(dir.Path(), "drosk"),
              AllOf(FailsAs(ErrInstallationNotFound),
                    FailsWith("ORVIK installation not found: drosk.exe not found in " + dir.Path())));

  dir.Write("ORVIK.EXE", "");
  // An unknown game name falls back to orvik, and the executable is found although its name is in
  // capitals.
  EXPECT_EQ(Must(InspectFor("some other game", dir.Path())).Game, "orvik");
}

TEST(Inspect, TakesTheLoadersVersionFromTheBestSource) {
  const GameFolder folder;
  // The files pile up in one folder, and each row adds a source that outranks those before it. The
  // exception is the version of 128 characters, which is too long and passed over, so "4" from the
  // next source remains; 127 characters are accepted. The last row shows that a version in the DLL
  // itself beats every text file.
  const std::tuple<std::string, std::string, std::string> steps[]{
      {"WINMM.DLL", "no image", ""},
      {"velqor.ini", "[patcher]\nloader_version = 9\n[velqor]\nversion = 1.2", "1.2"},
      {"velqor/version.txt", " 3\r\n", "3"},
      {"velqor/loader.version", "4", "4"},
      {"velqor.version", std::string(128, '5'), "4"},
      {"velqor.version", std::string(127, '5'), std::string(127, '5')},
      {"WINMM.DLL", Fixture("loader_bare.dll"), "v20240229"},
  };
  for (const auto& [file, content, version] : steps) {
    folder.Write(file, content);
    const Info info = Must(Inspect(folder.Path()));
    // A DLL without a readable version is still reported as the loader, with an empty version.
    EXPECT_EQ(info.LoaderVersion, version) << file;
    EXPECT_EQ(info.LoaderDLL, "winmm.dll");
    EXPECT_FALSE(info.HasVersionDLL);
  }
}

// Other tools bring DLLs of the loader's names, with version resources of their own or none.
TEST(Inspect, OfSeveralDLLsTheOneThatIsOurLoaderIsTheLoader) {
  const std::string theirs[]{Fixture("loader.dll"), Fixture("loader_bare.dll"), "no image"};
  for (const std::string& other : theirs) {
    const GameFolder folder;
    folder.Write("ddraw.dll", other);
    EXPECT_EQ(Must(Inspect(folder.Path())).LoaderDLL, "ddraw.dll") << "alone, it is taken for the loader";
    folder.Write("version.dll", other);
    // Our loader must win over the foreign ddraw.dll and version.dll, whichever kind of foreign
    // file they are.
    folder.AddLoader("20240101", "winmm.dll");
    const Info info = Must(Inspect(folder.Path()));
    EXPECT_EQ(info.LoaderDLL, "winmm.dll");
    EXPECT_EQ(info.LoaderDLLPath, folder / "winmm.dll");
    EXPECT_EQ(info.LoaderVersion, "20240101");
    // This flag only says that a version.dll exists, not that it is the loader.
    EXPECT_TRUE(info.HasVersionDLL);
  }
  const GameFolder folder;
  // Written in the reverse of the expected order, so that the time of creation cannot explain the
  // result.
  folder.Write("winmm.dll", theirs[0]);
  folder.Write("ddraw.dll", theirs[1]);
  EXPECT_EQ(Must(Inspect(folder.Path())).LoaderDLL, "ddraw.dll") << "without our loader, the order decides";
  folder.AddLoader("20240101", "wsock32.dll");
  folder.AddLoader("20250101", "dinput.dll");
  EXPECT_EQ(Must(Inspect(folder.Path())).LoaderDLL, "dinput.dll") << "and it decides among our loaders";
}

TEST(Inspect, TheINIMovesThePatchFolderOnlyWithinTheGame) {
  const GameFolder folder;
  const ScopedEnv set("GAMEDATA", folder / "data");
  const ScopedEnv unset("UNSET", std::nullopt);
  // Rewrites the INI for each value and returns the resolved folder together with the warnings.
  const auto resolve = [&](const std::string& value) {
    folder.Write("velqor.ini", "[Patcher]\nPatchDir = " + value);
    return ResolvePatchDirFor(SpecFor("orvik"), folder.Path());
  };
  // An absolute path is fine as long as it lies in the game folder. An unset variable expands to
  // nothing, which leaves "\mods", and that is taken as relative to the game.
  const std::pair<std::string, std::string> inside[]{
      {"mods/new", "mods/new"}, {".", "."}, {R"(${GAMEDATA}\mods)", "data/mods"}, {R"($UNSET\mods)", "mods"}};
  for (const auto& [value, dir] : inside) EXPECT_THAT(resolve(value), FieldsAre(folder / dir, testing::IsEmpty()));

  // A value that cannot be a path gives a warning and the default folder, not an error.
  EXPECT_THAT(resolve({"a\0b", 3}),
              FieldsAre(folder / "velqor", ElementsAre(testing::StartsWith("invalid patch directory \""))));
  // One value climbs out to a sibling folder, the other names a different drive; both fall back to
  // the default.
  const std::pair<std::string, std::string> outside[]{{"../ORVIK2", folder.Parent() / "ORVIK2"},
                                                      {"Q:/mods", R"(Q:\mods)"}};
  for (const auto& [value, dir] : outside) {
    const std::string warning = "patch directory " + text::Quote(dir) + " is outside the game folder, using default";
    EXPECT_THAT(resolve(value), FieldsAre(folder / "velqor", ElementsAre(warning)));
    // Inspect has to pass the warning on, as the returned folder alone would not show that the
    // setting was ignored.
    EXPECT_THAT(Must(Inspect(folder.Path())).Warnings, ElementsAre(warning));
  }
}

TEST(LauncherDirectory, IsTheExecutablesUnlessOverridden) {
  // A blank override counts as none, so the folder of the running test program is expected.
  const ScopedEnv blank("ZENTRIK_APP_DIR", "  ");
  EXPECT_THAT(LauncherDirectory(), Gives(path::Join(BuildDir, "bin")));
  // A relative override is trimmed and resolved against the current directory.
  const ScopedEnv relative("ZENTRIK_APP_DIR", " some/where ");
  EXPECT_THAT(LauncherDirectory(), Gives(path::Join(Must(files::Abs(".")), "some", "where")));
}

}  // namespace
}  // namespace velqor::game

/*
 * Checks how a catalog INI is loaded, compared with the installed file and written into the game
 * folder. Tests of refusals, tasks and the running game go through the App that the fixture opens,
 * while tests of the replacement itself call install(), which works on a bare folder with a
 * journal of its own. A load is delivered through a PendingINI, which loaderINI() polls after the
 * task has finished. Injected faults last as long as the object that makes them, so the scope of
 * that object decides which calls meet the fault.
 */
#include <windows.h>

#include "base/io/io.h"
#include "core/fsutil/paths.h"
#include "core/patches/probe.h"
#include "platform/files/files.h"
#include "support/app/app_fixture.h"
#include "support/file_faults.h"
#include "support/import_hook.h"
#include "support/matchers.h"
#include "support/spare_read_only.h"
#include "update/updater/service.h"

namespace velqor::app {
namespace {

using namespace support;
using namespace testing;

// Through the journal of a launcher whose data folder lies elsewhere.
Result<std::string> install(const CatalogINI& ini) {
  // Declared before the service and the journal, so the folder is destroyed after both of them.
  const TempDir data;
  const updater::Service service(config::NewPaths(data.Path()));
  auto journal = Must(service.BeginChange({std::string(updater::INIOperation), ini.RelPath, ini.GameDir}));
  return ini.Install(/*replace=*/true, journal);
}

CatalogINI loaderINI(AppFixture& fixture, std::string_view name) {
  // Serves both kinds of load: one that needs a task, which Finish waits for, and the built-in
  // text, which needs none.
  const PendingINI pending = Must(fixture.App().LoadCatalogINI("Velqor.Loader", name));
  fixture.Finish({});
  // The outer value tells that the load has ended, the inner result whether it succeeded.
  CatalogINI ini = Must(pending.Poll().value());
  EXPECT_FALSE(pending.Poll()) << "it is delivered once";
  return ini;
}

TEST(CatalogINI, TheLoaderHasBuiltInDefaultsThatNeedNoTask) {
  for (const auto& [game, name, head] : {std::tuple{"orvik", "VELQOR.INI", "[orvikvelqor]\r\ndir=velqor"},
                                         std::tuple{"drosk", "dravqor.ini", "[dravqor]\r\ndir=dravqor"}}) {
    AppFixture fixture(game);
    // Read before the load and compared after it, so a load that touched what the window shows
    // would be noticed.
    const uint64_t revision = fixture.Open().Revision();
    const CatalogINI ini = loaderINI(fixture, name);
    EXPECT_TRUE(ini.BuiltIn);
    EXPECT_EQ(ini.Catalog, std::string(head) + "\r\nsignature=warn\r\nasi=0\r\nasi_dirs=\r\ncrash_reporter=0\r\n");
    EXPECT_EQ(fixture.App().Revision(), revision);
    EXPECT_THAT(fixture.App().LoadCatalogINI(LoaderID, "other.ini"), FailsWith("expected loader INI " + ini.RelPath));
  }
}

TEST(CatalogINI, TheLoadersOwnCanMoveThePatchFolder) {
  AppFixture fixture;
  fixture.Game().AddModule({"old"});
  // One module lies in the default folder and one in "mods", so the two rows tell which folder the
  // loader's INI points at.
  fixture.Game().Write("mods/moved.qvp", MakeModule({"moved"}));
  fixture.Service().PublishLoader({"2.0.0", {{"velqor.ini", "[orvikvelqor]\r\ndir=mods\r\n"}}});
  App& app = fixture.OpenOnline();

  // The stalled answer keeps the load in flight: there is nothing to poll yet, and something to
  // cancel.
  fixture.Service().Misbehave(CatalogService::FilesPath, Fault::StallHeaders);
  const PendingINI abandoned = Must(app.LoadCatalogINI(LoaderID, "velqor.ini"));
  EXPECT_FALSE(abandoned.Poll());
  app.CancelTask();
  // The cancellation reaches the caller through the PendingINI alone; the message is still that of
  // the catalog check, which counts no packages because only a loader is published.
  EXPECT_EQ(fixture.Finish({}).Message, "Update catalog loaded: 0 packages.");
  EXPECT_THAT(abandoned.Poll().value(), FailsWith(HasSubstr("cancel")));

  fixture.Service().Behave();
  const CatalogINI ini = loaderINI(fixture, "velqor.ini");
  EXPECT_FALSE(ini.BuiltIn);
  // The result is the path of the backup, empty here because no file was replaced.
  EXPECT_THAT(app.InstallCatalogINI(ini, false), Gives(""));
  EXPECT_EQ(FindRow(*app.Snapshot().Patches, "old"), nullptr);
  fixture.WaitFor([](const Snapshot& now) { return FindRow(*now.Patches, "moved"); });
}

TEST(CatalogINI, IsInstalledOnlyIntoTheStoppedGameThatItWasAskedFor) {
  AppFixture fixture;
  App& app = fixture.Open();
  // The parent of the configured game folder stands for a folder that the INI was not asked for.
  CatalogINI ini{.Catalog = "new", .RelPath = "configs/deep/a.ini", .GameDir = fixture.Game().Parent().Path()};
  EXPECT_THAT(app.InstallCatalogINI(ini, true), FailsWith("game installation is not configured or has changed"));

  ini.GameDir = fixture.Game().Path();
  EXPECT_THAT(app.InstallCatalogINI(ini, true), Gives(""));
  EXPECT_EQ(ReadFile(fixture.Game() / ini.RelPath), "new");
  // The file holds "new" already, so the refusal below also shows that the lock is checked before
  // the text is compared. Nothing waits for the monitor to notice the game first.
  fixture.Game().StartGame();
  EXPECT_THAT(app.InstallCatalogINI(ini, true), FailsAs(patches::ErrPatchesLocked));
  EXPECT_THAT(fixture.Log(),
              AllOf(HasSubstr("write configs/deep/a.ini refused: game installation is not configured"),
                    HasSubstr(fmt::format("write configs/deep/a.ini refused: {}", patches::ErrPatchesLocked))));
}

TEST(CatalogINI, AFileThatCannotBeBackedUpStays) {
  const TempDir dir;
  dir.Write("a.ini", "mine");
  // Makes the backup's name a folder with a file in it, which a file cannot be moved over.
  dir.Write("a.ini.bkp/in the way", "");
  const CatalogINI ini{.Catalog = "new", .RelPath = "a.ini", .GameDir = dir.Path()};
  EXPECT_THAT(install(ini), FailsWith(StartsWith("back up installed INI: ")));
  EXPECT_THAT(ini.ReadInstalled(), Gives("mine"));
}

// The earlier copy goes only once the new text stands.
TEST(CatalogINI, AFailedReplacementLeavesTheFileAndItsEarlierCopy) {
  const TempDir dir;
  dir.Write("a.ini", "mine");
  dir.Write("a.ini.bkp", "older");
  const CatalogINI ini{.Catalog = "new", .RelPath = "a.ini", .GameDir = dir.Path()};
  {
    const FileFaults refuse([](const FileOperation& operation) {
      return operation.Function == "MoveFileExW" && operation.Path.ends_with("\\a.ini");
    });
    EXPECT_THAT(install(ini), FailsWith(StartsWith("replace installed INI: ")));
  }
  // Compares the whole folder, so a temporary file left behind would fail the test too.
  EXPECT_EQ(ReadTree(dir.Path()), (Tree{{"a.ini", "mine"}, {"a.ini.bkp", "older"}}));
}

// Neither the file nor its earlier copy changes, asked with or without replacing, and no journal stays.
TEST(CatalogINI, AFileThatHoldsTheTextAlreadyIsNotWritten) {
  AppFixture fixture;
  App& app = fixture.Open();
  fixture.Game().Write("a.ini", "new");
  fixture.Game().Write("a.ini.bkp", "mine");
  const CatalogINI ini{.Catalog = "new", .RelPath = "a.ini", .GameDir = fixture.Game().Path()};
  for (const bool replace : {false, true}) {
    EXPECT_THAT(app.InstallCatalogINI(ini, replace), FailsAs(ErrINIUnchanged)) << replace;
  }
  EXPECT_EQ(ReadFile(fixture.Game() / "a.ini"), "new");
  EXPECT_EQ(ReadFile(fixture.Game() / "a.ini.bkp"), "mine");
  EXPECT_THAT(ReadTree(fixture.Paths().JournalDir), IsEmpty());

  // The new text is a prefix of this one, so a comparison that stopped at its end would take them
  // for equal.
  fixture.Game().Write("a.ini", "new\r\n");
  EXPECT_THAT(app.InstallCatalogINI(ini, true), Gives(fixture.Game() / "a.ini.bkp")) << "a longer file is replaced";
  EXPECT_EQ(ReadFile(fixture.Game() / "a.ini.bkp"), "new\r\n");
}

TEST(CatalogINI, AReadOnlyFileIsReplacedAgainAndAgainAndStaysReadOnly) {
  const SpareReadOnly asWindows;
  const TempDir dir;
  dir.Write("a.ini", "mine");
  const std::string file = dir.Path() + "\\a.ini";
  Must(files::SetReadOnly(file, true));
  // The second round finds a backup from the first and has to replace it as well: "mine" is gone
  // at the end, and "first" is the earlier copy.
  for (const char* text : {"first", "second"}) {
    const CatalogINI ini{.Catalog = text, .RelPath = "a.ini", .GameDir = dir.Path()};
    EXPECT_THAT(install(ini), Gives(file + ".bkp"));
  }
  EXPECT_EQ(ReadFile(file), "second");
  EXPECT_EQ(ReadFile(file + ".bkp"), "first");
  EXPECT_TRUE(Must(files::Stat(file)).ReadOnly);
}

TEST(CatalogINI, OnlySmallRegularFilesInsideTheGameAreRead) {
  AppFixture fixture;
  const GameFolder& game = fixture.Game();
  // The limit is inclusive: exactly one MiB is read, one byte more is refused.
  game.Write("full.ini", std::string(io::MiB, 'x'));
  game.Write("over.ini", std::string(io::MiB + 1, 'x'));
  game.Parent().Write("outside.ini", "secret");
  App& app = fixture.Open();

  EXPECT_THAT(app.ReadInstalledINI("full.ini"), Gives(SizeIs(io::MiB)));
  EXPECT_THAT(app.ReadInstalledINI("over.ini"), FailsWith("installed INI exceeds the preview size limit"));
  EXPECT_THAT(app.ReadInstalledINI("velqor"), FailsWith("installed INI is not a regular file"));
  EXPECT_THAT(app.ReadInstalledINI("no/such.ini"), FailsAs(io::ErrNotExist));
  for (const std::string& path : {std::string("../outside.ini"), game.Parent() / "outside.ini"}) {
    EXPECT_THAT(app.ReadInstalledINI(path), FailsAs(fsutil::ErrUnsafePath));
    // No catalog is loaded here, so the path is judged before the package is looked up.
    EXPECT_THAT(app.LoadCatalogINI("fog", path), FailsAs(fsutil::ErrUnsafePath));
  }
}

// The real function, which the hook calls; it has to be set before a path is resolved through the
// hook.
decltype(&GetFinalPathNameByHandleW) finalPathOf;

// Wine makes no links, so this makes the folder "linked" resolve to a sibling of the game folder.
DWORD WINAPI leadOutside(HANDLE file, LPWSTR buffer, DWORD size, DWORD flags) {
  const DWORD length = finalPathOf(file, buffer, size, flags);
  // A length not below the size means that the buffer was too small and holds no path to change.
  const size_t at = length < size ? std::wstring_view(buffer, length).rfind(L"\\linked") : std::wstring_view::npos;
  // Turns "C:\t\linked\a.ini" into "C:\t-linked\a.ini", which lies beside C:\t and no longer in
  // it.
  if (at != std::wstring_view::npos) buffer[at] = L'-';
  return length;
}

TEST(CatalogINI, ALinkOutOfTheGameFolderIsRefused) {
  const TempDir dir;
  dir.Write("linked/a.ini", "outside");
  const ImportHook hook("GetFinalPathNameByHandleW", leadOutside);
  finalPathOf = hook.Original();
  // The folder "new" does not exist, so the second path has to be refused on account of the part
  // that does.
  for (const char* path : {"linked/a.ini", "linked/new/a.ini"}) {
    const CatalogINI ini{.RelPath = path, .GameDir = dir.Path()};
    EXPECT_THAT(ini.ReadInstalled(), FailsAs(fsutil::ErrUnsafePath));
    EXPECT_THAT(install(ini), FailsAs(fsutil::ErrUnsafePath));
  }
}

}  // namespace
}  // namespace velqor::app

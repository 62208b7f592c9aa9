#include "base/path/path.h"
#include "platform/files/files.h"
#include "support/file_faults.h"
#include "update/updater/sandbox.h"

namespace velqor::updater {
namespace {

using namespace support;
using testing::AllOf;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class LoaderInstall : public Sandbox {
 protected:
  Result<LoaderInstallResult> installAs(const std::string& dll, const std::string& previous) {
    request_.LoaderDLL = dll;
    request_.PreviousDLL = previous;
    return service_.InstallLoader({}, request_);
  }

  LoaderInstallRequest request_ = offerLoader("2.0", {{"velqor.ini", "stays in the archive"}});
};

TEST_F(LoaderInstall, ReplacesTheLoaderInPlaceEvenWhenItIsReadOnly) {
  writeGame({{"version.dll", "old"}});
  Must(files::SetReadOnly(inGame("version.dll"), true));
  EXPECT_EQ(Must(installAs("", "VERSION.DLL")).Version, "2.0");
  EXPECT_EQ(game(), (Tree{{"velqor.version", "2.0"}, {"version.dll", "version.dll 2.0"}}));
  EXPECT_THAT(logText(), HasSubstr("[INFO] installed loader 2.0 using version.dll"));
  EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(LoaderInstall, LeavesAloneWhatIsNotTheLoader) {
  writeGame({{"version.dll", "old"}, {"winmm.dll", "another mod"}, {"velqor.version/file", ""}});
  const Tree before = game();
  EXPECT_THAT(
      installAs("winmm.dll", "version.dll"),
      FailsWith(R"(unknown DLL "winmm.dll" was found in the game folder. Rename or move this DLL, then try again.)"));
  EXPECT_THAT(installAs("version.dll", "version.dll"), FailsWith("loader target velqor.version is not a regular file"));
  request_.GameRunning = [asked = 0]() mutable { return ++asked == 2; };
  EXPECT_THAT(installAs("version.dll", "version.dll"), FailsAs(patches::ErrPatchesLocked));
  EXPECT_EQ(game(), before);
  EXPECT_THAT(leftovers(), IsEmpty());
}

TEST_F(LoaderInstall, KeepsTheSavedFilesWhenItsUndoFails) {
  writeGame({{"version.dll", "old"}, {"velqor.version", "1.0"}});
  const files::File inUse = Must(files::File::OpenAppend(inGame("version.dll")));
  {
    int replacements = 0;
    const FileFaults noWayBack([&](const FileOperation& operation) {
      return operation.Function == "MoveFileExW" && operation.Path.ends_with("game\\velqor.version") &&
             ++replacements > 1;
    });
    EXPECT_THAT(installAs("winmm.dll", "version.dll"),
                AllOf(FailsAs(ErrUndoFailed), FailsWith(AllOf(StartsWith("remove previous loader version.dll: "),
                                                              HasSubstr(" (loader rollback failed: rename ")))));
  }

  const std::string kept = path::Join(paths_.BackupsDir, Must(files::ReadDir(paths_.BackupsDir)).at(0).Name);
  EXPECT_EQ(ReadTree(kept), (Tree{{"previous-version.dll", "old"}, {"velqor.version", "1.0"}}));
  EXPECT_THAT(logText(), HasSubstr(kept));

  // The journal stays, and the next start puts back what could not be.
  EXPECT_THAT(recover(), ElementsAre(Field(&Recovery::Failures, IsEmpty())));
  EXPECT_EQ(game(), (Tree{{"version.dll", "old"}, {"velqor.version", "1.0"}}));
  EXPECT_THAT(leftovers(), IsEmpty());
  EXPECT_EQ(ReadTree(kept), (Tree{{"previous-version.dll", "old"}, {"velqor.version", "1.0"}}));
}

}  // namespace
}  // namespace velqor::updater

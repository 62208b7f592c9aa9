#include "update/selfupdate/replace.h"

#include "platform/files/files.h"
#include "platform/files/pinned.h"
#include "support/matchers.h"
#include "support/temp_dir.h"

namespace velqor::selfupdate {
namespace {

using namespace support;
using namespace testing;

auto holds(std::string build) {
  return [build](const files::File& file) -> Status {
    if (ReadFile(file.Path()) != build) return Errorf("not the {} build", build);
    return {};
  };
}

class Replace : public Test {
 protected:
  Status run() { return replace(executable_, home_ / "stage", steps_); }

  // A swap that gets as far as displacing the old build; then `meddle` runs, and the swap ends with `outcome`.
  void interruptSwap(std::function<void()> meddle, Status outcome = Error("disk trouble")) {
    steps_.Swap = [=, this](auto...) {
      EXPECT_THAT(files::Rename(executable_, backup_), Succeeds());
      meddle();
      return outcome;
    };
  }

  // Puts another file under a path. The first one is kept, so that its identity is not handed out again.
  void exchange(const std::string& path, std::string_view bytes) {
    EXPECT_THAT(files::Rename(path, home_ / "aside"), Succeeds());
    WriteFile(path, bytes);
  }

  TempDir home_;
  const std::string executable_ = home_.Write("launcher.exe", "old");
  const std::string recovery_ = home_.Write("stage/previous.exe", "old");
  const std::string release_ = home_.Write("stage/release.exe", "new");
  const std::string backup_ = home_ / "stage/restore.tmp";
  int waits_ = 0;
  int restarts_ = 0;
  ReplaceSteps steps_{.CheckOld = holds("old"),
                      .CheckNew = holds("new"),
                      .BeforeSwap = [this] { return ++waits_, Status(); },
                      .Swap = files::Replace,
                      .Restart = [this](const std::string&) { return ++restarts_, Status(); }};
};

TEST_F(Replace, KeepsTheFilesPinnedWhileItWaits) {
  steps_.BeforeSwap = [&] {
    for (const auto& path : {executable_, recovery_, release_}) EXPECT_THAT(files::Remove(path), Not(Succeeds()));
    return Status();
  };
  EXPECT_THAT(run(), Succeeds());
  EXPECT_EQ(ReadTree(home_.Path()), (Tree{{"launcher.exe", "new"}, {"stage/previous.exe", "old"}}));
  EXPECT_EQ(restarts_, 1);
}

TEST_F(Replace, ChecksEveryFileBeforeTheLauncherIsLetGo) {
  const std::pair<std::string, std::string> cases[] = {
      {backup_, "launcher backup name is not available: " + backup_},
      {release_, "verify staged launcher: not the new build"},
      {recovery_, "not the old build"},
  };
  for (const auto& [path, error] : cases) {
    WriteFile(path, "other");
    EXPECT_THAT(run(), FailsWith(error));
  }
  WriteFile(recovery_, "old");
  WriteFile(executable_, "other");
  EXPECT_THAT(run(), FailsWith("not the old build"));
  EXPECT_EQ(waits_, 0);
}

TEST_F(Replace, NoticesABackupNameTakenDuringTheWait) {
  steps_.BeforeSwap = [&] { return WriteFile(backup_, "other"), Status(); };
  EXPECT_THAT(run(), FailsWith("launcher backup name is not available: " + backup_));
  EXPECT_EQ(ReadFile(executable_), "old");
}

// The check is handed the very object that pins the file, so a test can break the pin.
TEST_F(Replace, NoticesABuildExchangedDuringTheWait) {
  files::File* pin = nullptr;
  steps_.CheckNew = [&](const files::File& file) { return pin = const_cast<files::File*>(&file), Status(); };
  steps_.BeforeSwap = [&] {
    const Status closed = pin->Close();
    exchange(release_, "new");
    return closed;
  };
  EXPECT_THAT(run(), FailsWith("launcher update file changed: " + release_));
  EXPECT_EQ(ReadFile(executable_), "old");
}

TEST_F(Replace, SaysWhenAFailedSwapChangedNothing) {
  steps_.Swap = [](auto...) { return Error("disk trouble"); };
  EXPECT_THAT(run(), FailsWith("replace launcher (original intact): disk trouble"));
}

TEST_F(Replace, RestoresNoBackupWhoseContentChanged) {
  interruptSwap([&] { WriteFile(backup_, "odd"); });
  EXPECT_THAT(run(), FailsWith("automatic rollback refused: disk trouble\ndisplaced launcher digest changed"));
  EXPECT_THAT(files::Lstat(executable_), FailsAs(io::ErrNotExist));
}

TEST_F(Replace, RestoresNoOtherFileWithTheSameContent) {
  interruptSwap([&] { exchange(backup_, "old"); });
  EXPECT_THAT(run(), FailsWith("automatic rollback refused: disk trouble\ndisplaced launcher identity changed"));
}

TEST_F(Replace, NeverRestoresOverAnotherFile) {
  interruptSwap([&] { WriteFile(executable_, "other"); });
  EXPECT_THAT(run(), FailsWith("automatic rollback refused: disk trouble"));

  // Not even over one that appears at the last moment.
  EXPECT_THAT(files::RenamePinned(Must(files::OpenPinned(backup_, files::Access::Rename)), executable_),
              FailsAs(io::ErrExist));
  EXPECT_EQ(ReadFile(executable_), "other");
}

TEST_F(Replace, StartsNothingButTheStagedFile) {
  interruptSwap([&] { WriteFile(executable_, "new"); }, {});
  EXPECT_THAT(run(), FailsWith("automatic rollback refused: installed file changed during launcher replacement"));
  EXPECT_EQ(restarts_, 0);
}

TEST_F(Replace, StartsNoBuildThatChangedWhileItWasNotPinned) {
  steps_.Swap = [&](auto... paths) { return WriteFile(release_, "odd"), files::Replace(paths...); };
  EXPECT_THAT(run(), FailsWith("automatic rollback refused: not the new build"));
  EXPECT_EQ(restarts_, 0);
  EXPECT_EQ(ReadFile(backup_), "old");
}

TEST_F(Replace, StartsNothingWhenAnotherFileWasDisplaced) {
  steps_.Swap = [&](auto... paths) { return exchange(executable_, "other"), files::Replace(paths...); };
  EXPECT_THAT(run(),
              FailsWith(StartsWith("unexpected displaced file; restart refused, backup retained at " + backup_)));
  EXPECT_EQ(restarts_, 0);
}

}  // namespace
}  // namespace velqor::selfupdate
